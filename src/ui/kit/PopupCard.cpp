/*
 * Assembles the parts of a popup: a dim that blocks input, a card, its title ribbon and a hidden
 * notice pill. PopupCard puts the dim and the card side by side under the popup's object and
 * returns the card, so content added to it stays separate from the dim.
 */
#include "ui/kit/PopupCard.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"

using namespace engine;
using engine::ui::RectTransform;

namespace kit {

RectTransform& Backdrop(GameObject& parent, unsigned rgb, float alpha) {
    auto& dim = RectTransform::Create("Dim", &parent);
    // Negative insets push the edges outward instead of inward.
    dim.Stretch(0, -kBleed, 0, -kBleed);
    Flat(dim.gameObject(), rgb, alpha, 0, true);
    return dim;
}

RectTransform& PopupCard(GameObject& object, Vec2 position, Vec2 size) {
    // The dim is created before the card so that the card is drawn over it.
    Backdrop(object, kDim, 0.55f);
    auto& card = Node("Card", object, kCentre, position, size);
    Picture(card.gameObject(), Art("ui/panel", {88, 88, 88, 88}), true);
    return card;
}

void Ribbon(GameObject& card, const std::string& text, float width) {
    auto& header = Node("Header", card, kTop, {0, -20}, {width, 150});
    Picture(header.gameObject(), Art("ui/panel_header", {80, 0, 80, 0}));
    Headline(Node("Text", header.gameObject(), kCentre, {0, 6}, {width - 40, 120}).gameObject(), text, 72, kPinkDeep);
}

GameObject& Notice(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size) {
    auto& pill = Node(name, parent, kCentre, position, size);
    // A radius of half the height makes the ends fully round: a pill 80 high gets radius 40 and
    // type of 28.8. It lets the pointer through.
    Flat(pill.gameObject(), kNotice, 0.92f, size.y / 2);
    Write(pill.gameObject(), text, size.y * 0.36f, 0xffffff)->bold = true;
    pill.gameObject().SetActive(false);
    return pill.gameObject();
}

}  // namespace kit
