// The age gate: the cat walks in over a card with the age between minus and plus, and confirm.
#include "engine/GameObject.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/age/AgePanel.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"
#include "ui/kit/PopupCard.h"

using namespace engine;
using namespace kit;

namespace {

ui::Button* RoundButton(GameObject& parent, const std::string& name, const std::string& colour,
                        const std::string& icon, Vec2 position) {
    return IconButton(parent, name, colour, icon, "", kCentre, position);
}

}  // namespace

// Builds the tree under the canvas rather than the safe area, fills in the panel's references as
// the parts appear, and leaves the screen hidden.
void AgeScreen::Build(ScreenContext& context) {
    auto& root = Stretched("AgePanel", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, -100}, {860, 780});
    GameObject& face = card.gameObject();
    Ribbon(face, "How old are you?");

    auto* panel = object.AddComponent<AgePanel>();
    // The cat hangs from the full-screen root, not the card, because AgePanel takes its parent's
    // width as the distance to walk. Its lower edge is at 540 - 200 = 340, 50 above the card's top
    // at -100 + 390 = 290.
    auto& walk = Node("Cat", object, kCentre, {0, 540}, {400, 400});
    panel->cat = walk.gameObject().AddComponent<SkeletonGraphic>();
    panel->cat->SetSkeleton("skeletons/cat");
    // The skin is read once, at build time; nothing here follows a later change.
    panel->cat->SetSkin(DataManager::Instance().playerData.PLAYER_SKIN);
    // The walk's tween also ignores the time scale, so the legs and the movement keep pace when
    // the game is paused.
    panel->cat->unscaledTime = true;

    Label(face, "Line", "So we can show what suits you", 38, kInkSoft, kCentre, {0, 170}, {760, 60});
    auto& pill = Node("AgePill", face, kCentre, {0, 20}, {300, 170});
    Flat(pill.gameObject(), 0xffffff, 1, 85);
    // The "18" is replaced by the panel's own age when it is shown.
    panel->ageText = Headline(Node("AgeText", pill.gameObject(), kCentre, {0, 6}, {280, 150}).gameObject(), "18",
                              110, kLilacDeep);
    panel->decreaseBtn = RoundButton(face, "DecreaseBtn", "pink", "minus", {-260, 20});
    panel->increaseBtn = RoundButton(face, "IncreaseBtn", "green", "plus", {260, 20});
    panel->confirmBtn = PillButton(face, "ConfirmBtn", "Confirm", PillColour::Green, kBottom, {0, 120}, {520, 160});
    object.SetActive(false);
    // Screens reads this pointer for "age"; while it is null, Screens::Open only logs a warning.
    context.controller.agePanel = panel;
}
