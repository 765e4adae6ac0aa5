// The rating prompt: five stars, a friendly line, the rate button and, a moment later, the refusal.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/rate/RateUsPopup.h"
#include "ui/PopOnEnable.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"
#include "ui/kit/PopupCard.h"

using namespace engine;
using namespace kit;

// Builds the prompt under the canvas, connects both buttons to RateUsPopup and leaves it hidden
// until it is shown through the controller.
void RateScreen::Build(ScreenContext& context) {
    auto& root = Stretched("RateUsPopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 60}, {860, 900});
    card.gameObject().AddComponent<PopOnEnable>();
    GameObject& face = card.gameObject();
    Ribbon(face, "Love Tofu Hop?");

    auto& cat = Node("Cat", face, kCentre, {0, 170}, {240, 240});
    Glow(face, "Glow", {0, 170}, 340, kGlow, 0.9f);
    // The glow is made after the cat, so the cat is moved to the end to lie over it. The stars are
    // added later still and come in front of both.
    cat.transform().SetAsLastSibling();
    // The skin is read once, while the screen is built, so the picture does not follow a later
    // change.
    Picture(cat.gameObject(), Art("IconShop/" + DataManager::Instance().playerData.PLAYER_SKIN))->preserveAspect = true;
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the middle star: x runs -260, -130, 0, 130, 260, which leaves 12
        // units between stars 118 wide.
        float x = (i - 2) * 130.f;
        float y = i == 0 || i == 4 ? -10.f : i == 2 ? 20.f : 10.f;  // a gentle arch
        auto& star = Node("Star" + std::to_string(i), face, kCentre, {x, y}, {118, 118});
        Picture(star.gameObject(), Art("ui/star"))->preserveAspect = true;
    }
    Label(face, "Line", "A few stars help a small studio a lot!", 40, kInkSoft, kCentre, {0, -110}, {760, 60});

    // The rate button's parent pops in as the popup opens.
    auto& buttons = Node("Buttons", face, kBottom, {0, 150}, {560, 170});
    auto* popup = object.AddComponent<RateUsPopup>();
    popup->rateUsBtn = PillButton(buttons.gameObject(), "RateUsBtn", "Rate us", PillColour::Green, kCentre, {0, 0},
                                  {540, 160});
    // Attached to the root and not to the card, so the card's pop does not move it; RateUsPopup
    // brings it in separately.
    popup->noThanksBtn =
        PillButton(object, "NoThanksBtn", "No, thanks", PillColour::Grey, kCentre, {0, -560}, {440, 116});
    object.SetActive(false);
    context.controller.rateUsPopup = popup;
}
