#pragma once
#include <functional>

namespace engine {
class GameObject;
class Renderer;
}

namespace engine::ui {

class RectTransform;

// Makes the textures of an interface subtree, hidden parts included, at the scale its canvas
// would draw them at rest: a screen's art made before the screen first shows, so showing it
// rasterizes nothing. The subtree is laid out as it will be when shown; nothing is drawn or
// activated. An open TextureBudget bounds it (the walk may then be repeated until the budget no
// longer runs out).
class ArtAhead {
public:
    // The scale an object first shows at when it grows in as it appears (1: none); its subtree
    // is then made at the scales it passes through too, for the first frames of its appearing.
    using AppearScale = std::function<float(const GameObject&)>;

    static void Make(const RectTransform& node, Renderer& renderer, const AppearScale& appearScale = {});
};

}  // namespace engine::ui
