#pragma once

namespace engine {
class World;
}

namespace demo {

// A small scene to look at the renderer with: a scrolling pattern, a tower of tofu blocks, a cat
// bobbing on top, a looping sparkle and a confetti burst, under a camera that sees 10.8 x 19.2
// world units (the 1080x1920 reference screen at 100 SVG pixels per unit).
void BuildRenderDemo(engine::World& world);

}  // namespace demo
