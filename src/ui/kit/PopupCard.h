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

// Canvas units a backdrop reaches beyond its parent (a popup inside the safe area still dims the
// notch and the home bar).
inline constexpr float kBleed = 1200;
// A full-screen dim that catches the pointer, reaching past the parent's edges by kBleed.
engine::ui::RectTransform& Backdrop(engine::GameObject& parent, unsigned rgb, float alpha);
// A dimmed screen with the pastel card on it; the dim catches the pointer so nothing behind the
// popup reacts.
engine::ui::RectTransform& PopupCard(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size);
// The title ribbon across the top of a card.
void Ribbon(engine::GameObject& card, const std::string& text, float width = 700);
// A short notice pill (hidden until shown): "Coming soon!", "No video available right now".
engine::GameObject& Notice(engine::GameObject& parent, const std::string& name, const std::string& text,
                           engine::Vec2 position, engine::Vec2 size);

}  // namespace kit
