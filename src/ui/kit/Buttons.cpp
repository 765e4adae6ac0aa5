/*
 * Builds a wide button from a sliced picture, a button component and a child label, with the type
 * scaled from the button's height.
 */
#include "ui/kit/Buttons.h"

#include "engine/ui/Text.h"

using namespace engine;

namespace kit {

ui::Button* PillButton(GameObject& parent, const std::string& name, const std::string& text, PillColour colour,
                       Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rect = Node(name, parent, anchor, position, size);
    bool green = colour == PillColour::Green;
    // This picture is what catches the pointer, since Write makes the label ignore it.
    Picture(rect.gameObject(), Art(green ? "ui/button_green" : "ui/button_grey", {96, 0, 96, 0}), true);
    ui::Button* button = MakeButton(rect.gameObject());
    // A height of 120 gives type of 48 on green and 45.6 on grey; the green outline is then 4.8,
    // where Headline alone would give about 3.4.
    float textSize = size.y * (green ? 0.4f : 0.38f);
    GameObject& label = Node("Text", rect.gameObject(), kCentre, {0, size.y * 0.04f}, {size.x - 40, size.y * 0.7f})
                            .gameObject();
    if (green) {
        // White type on the light green reads only through a deep, thick outline.
        ui::Text* headline = Headline(label, text, textSize, kMintText);
        headline->outlineWidth = textSize / 10;
    } else {
        Write(label, text, textSize, kGreyText)->bold = true;
    }
    return button;
}

}  // namespace kit
