#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/PopOnEnable.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"

namespace kit {

// A button on object that shrinks a little while pressed. withDot adds the notification dot as
// the object's first child, as NotifiBtn expects.
template <class ButtonType = engine::ui::Button>
ButtonType* MakeButton(engine::GameObject& object, bool withDot = false) {
    if (withDot) {
        auto& dot = Node("Dot", object, {1, 1}, {-16, -16}, {56, 56});
        Picture(dot.gameObject(), Art("ui/notification_dot"));
        dot.gameObject().template AddComponent<PopOnEnable>();
    }
    auto* button = object.AddComponent<ButtonType>();
    button->transition = engine::ui::Transition::Scale;
    button->pressedScale = 0.92f;
    return button;
}

// A round icon button ("ui/button_round_<colour>" with "ui/icon_<icon>") with its caption underneath.
template <class ButtonType = engine::ui::Button>
ButtonType* IconButton(engine::GameObject& parent, const std::string& name, const std::string& colour,
                       const std::string& icon, const std::string& caption, engine::Vec2 anchor, engine::Vec2 position,
                       bool withDot = false) {
    auto& rect = Node(name, parent, anchor, position, {168, 168});
    ButtonType* button = MakeButton<ButtonType>(rect.gameObject(), withDot);
    Picture(rect.gameObject(), Art("ui/button_round_" + colour), true);
    auto& glyph = Node("Icon", rect.gameObject(), kCentre, {0, 6}, {100, 100});
    Picture(glyph.gameObject(), Art("ui/icon_" + icon));
    if (!caption.empty()) Caption(rect.gameObject(), "Caption", caption, 34, kBottom, {0, -30}, {240, 46});
    return button;
}

// The faces of a wide button.
enum class PillColour { Green, Grey };

// A wide button ("ui/button_green" or "ui/button_grey") with its text: green ones carry a white
// headline, grey ones a quieter bold label.
engine::ui::Button* PillButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                               PillColour colour, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

}  // namespace kit
