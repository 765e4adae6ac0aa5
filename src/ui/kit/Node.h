#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace kit {

// A new interface object under parent, anchored at one point, with its size and offset.
engine::ui::RectTransform& Node(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size);
// A new interface object filling its parent.
engine::ui::RectTransform& Stretched(const std::string& name, engine::GameObject& parent);
// An existing object moved under parent and given a layout rectangle.
engine::ui::RectTransform& Adopt(engine::GameObject& object, engine::GameObject& parent, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Vec2 size);

}  // namespace kit
