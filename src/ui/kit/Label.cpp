/*
 * Creates the interface's texts in layers: Write adds and sets up the text component, Headline
 * restyles its result, and Label first makes a child object through Node. Caption in turn restyles
 * what Label returns. The returned pointer lets callers adjust the style further, as PillButton
 * does with the outline.
 */
#include "ui/kit/Label.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"

using namespace engine;

namespace kit {

ui::Text* Write(GameObject& object, const std::string& text, float size, unsigned rgb, ui::TextAnchor alignment) {
    auto* label = object.AddComponent<ui::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = Color::Hex(rgb);
    label->alignment = alignment;
    // With both overflows on, the box only places the text: a string too long for it runs past the
    // edges at full size.
    label->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    label->verticalOverflow = ui::VerticalWrapMode::Overflow;
    // Text laid over a button would otherwise take the press meant for the picture below it.
    label->raycastTarget = false;
    return label;
}

ui::Text* Headline(GameObject& object, const std::string& text, float size, unsigned outline) {
    ui::Text* label = Write(object, text, size, 0xffffff);
    label->bold = true;
    label->outline = true;
    label->outlineColor = Color::Hex(outline);
    // Outline and shadow grow with the type: size 72 gives an outline of about 5.1 and a shadow 4
    // units down.
    label->outlineWidth = size / 14;
    label->shadow = true;
    label->shadowColor = Color::Hex(0x000000, 0.18f);
    label->shadowOffset = {0, -size / 18};
    return label;
}

ui::Text* Label(GameObject& parent, const std::string& name, const std::string& text, float size, unsigned rgb,
                Vec2 anchor, Vec2 position, Vec2 box) {
    return Write(Node(name, parent, anchor, position, box).gameObject(), text, size, rgb);
}

ui::Text* Caption(GameObject& parent, const std::string& name, const std::string& text, float size, Vec2 anchor,
                  Vec2 position, Vec2 box) {
    ui::Text* label = Label(parent, name, text, size, kInk, anchor, position, box);
    label->bold = true;
    label->outline = true;
    label->outlineColor = Color::Hex(kCream);
    // A fixed width, unlike Headline's, so small captions get a relatively heavier outline.
    label->outlineWidth = 4;
    return label;
}

}  // namespace kit
