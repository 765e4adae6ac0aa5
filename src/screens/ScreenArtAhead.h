#pragma once
#include <cstddef>

#include "engine/Ref.h"

namespace engine {
class GameObject;
class Renderer;
}
class UIController;

// Makes, in short slices while the home screen idles, the art of every screen a home door
// opens, at the scale it will be drawn at: a screen's first opening then makes no texture. The
// screens are hidden the whole time; nothing else about them changes.
class ScreenArtAhead {
public:
    // Some of the work, bounded by about seconds of texture making; false once there is nothing
    // left for the current interface.
    bool Make(engine::Renderer& renderer, double seconds);
    // Parts that pop in as they show start smaller: their first frames draw at that scale.
    static float AppearScale(const engine::GameObject& object);

private:
    engine::Ref<UIController> ui_;  // the interface the work so far was for (a scene's own)
    std::size_t next_ = 0;               // the first screen not yet done
};
