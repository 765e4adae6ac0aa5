#pragma once

namespace engine {

class Renderer;

// Anything drawn over the world after the camera's pass, such as an interface canvas or the
// immediate-mode debug pass. Implemented by components; drawn by ascending overlayOrder, then
// in creation order.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void DrawOverlay(Renderer& renderer) = 0;
    virtual int overlayOrder() const { return 0; }
};

}  // namespace engine
