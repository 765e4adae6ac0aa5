#pragma once
#include <cstdio>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class World;
class WorldDrawer;
class OverlayDrawer;
class SpriteCache;

// Draws the frames of a world on one renderer: clear to the main camera's background, the world
// drawers by sortingOrder (creation order on a tie), then every active OverlayDrawer component by
// overlayOrder (creation order on a tie). The last Graphics made is the current one until it goes.
// With $TOFU_FRAME_LOG naming a file, every frame adds a line "frame milliseconds pixels draws
// repainted": the frame's Step time, the pixels it covered, its draw calls and the pixels
// rasterized (fewer when only what changed is painted again); benchmarks read it. LogFrame adds
// the lines of frames drawn outside a Step.
class Graphics {
public:
    explicit Graphics(Renderer& renderer);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* Current();

    Renderer& renderer() { return renderer_; }
    // One frame without presenting it (a caller may read or add to it first).
    void Draw(World& world);
    // Draw, then Present.
    void Render(World& world);
    // Adds a line to the frame log (when there is one) for what the renderer drew since the last.
    void LogFrame(long long frame, double milliseconds);

    Color noCameraColor = {0, 0, 0, 1};  // the clear colour when no camera is active
    // What the last Draw drew, in order, for tests.
    const std::vector<WorldDrawer*>& lastWorldDrawers() const { return worldOrder_; }
    int lastOverlayCount() const { return lastOverlayCount_; }

private:
    Renderer& renderer_;
    SpriteCache& sprites_;
    Graphics* previous_ = nullptr;
    std::vector<WorldDrawer*> worldOrder_;
    std::vector<OverlayDrawer*> overlayOrder_;
    int lastOverlayCount_ = 0;
    std::FILE* frameLog_ = nullptr;
};

}  // namespace engine
