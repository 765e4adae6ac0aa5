#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace kit {

// A progress bar: the track, its fill (a left-to-right filled image) and the count across it.
struct ProgressBar {
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* amount = nullptr;
};

ProgressBar MakeProgressBar(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, float textSize);

}  // namespace kit
