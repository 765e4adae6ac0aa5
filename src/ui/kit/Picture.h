#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace kit {

// A sprite of the art folder; a border makes it nine-sliced.
engine::ui::SpritePtr Art(const std::string& name, engine::ui::SpriteBorder border = {});
// An image of a sprite on object; hits makes it catch the pointer.
engine::ui::Image* Picture(engine::GameObject& object, engine::ui::SpritePtr sprite, bool hits = false);
// A flat colour, with rounded corners of radius canvas units when radius > 0.
engine::ui::Image* Flat(engine::GameObject& object, unsigned rgb, float alpha, float radius, bool hits = false);
// A filled circle as wide as diameter.
engine::ui::Image* Disc(engine::GameObject& object, unsigned rgb, float alpha, float diameter, bool hits = false);
// A soft round glow behind a prize.
void Glow(engine::GameObject& parent, const std::string& name, engine::Vec2 position, float diameter, unsigned rgb,
          float alpha);

}  // namespace kit
