#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace kit {

// A text on object that never wraps or clips and lets the pointer through.
engine::ui::Text* Write(engine::GameObject& object, const std::string& text, float size, unsigned rgb,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// White type with a coloured outline and a soft shadow: readable over the moving scene.
engine::ui::Text* Headline(engine::GameObject& object, const std::string& text, float size, unsigned outline);
// A text on a new object of its own.
engine::ui::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                        unsigned rgb, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box);
// Bold ink with a cream outline: a caption that reads over the scene.
engine::ui::Text* Caption(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box);

}  // namespace kit
