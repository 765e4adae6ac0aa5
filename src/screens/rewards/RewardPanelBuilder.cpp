/*
 * Assembles the gift offer as a tree of nodes on the context's canvas and wires it to a
 * RewardPanel. The visible pieces come first, because the panel is then given plain pointers to
 * them: buttons, skin icon, box, name, video line and ad slot. The finished tree is switched off,
 * its panel is stored in the controller, and the link for the lose popup is installed last. Texts
 * and pictures that depend on the skin are left empty here.
 */
#include "screens/rewards/RewardPanelBuilder.h"

#include "ads/NativeAdItem.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "screens/ScreenContext.h"
#include "ui/PopOnEnable.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"
#include "ui/kit/PopupCard.h"

using namespace engine;
using namespace kit;

void RewardPanelBuilder::Build(ScreenContext& context) {
    auto& root = Stretched("RewardPanel", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 80}, {860, 1120});
    // The pop effect sits on the card, so it covers only the card's children; the no-thanks button
    // and the ad slot hang on the root instead.
    card.gameObject().AddComponent<PopOnEnable>();
    GameObject& face = card.gameObject();
    Ribbon(face, "A gift for you!");

    Glow(face, "Glow", {0, 150}, 520, kGlow, 0.9f);
    auto& box = Node("Pack", face, kCentre, {0, 170}, {430, 420});
    ui::Image* pack = Picture(box.gameObject(), Art("ui/gift_box"));
    pack->preserveAspect = true;

    // The skin as a sticker on the box's corner; the icon keeps its own size inside a scaled frame.
    auto& sticker = Node("Sticker", face, kCentre, {200, 20}, {200, 200});
    Disc(sticker.gameObject(), 0xffffff, 1, 200);
    auto* ring = Picture(Node("Ring", sticker.gameObject(), kCentre, {0, 0}, {200, 200}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(100, 10));
    ring->color = Color::Hex(kPinkPale);
    auto& iconFrame = Node("IconFrame", sticker.gameObject(), kCentre, {0, 0}, {400, 400});
    // The scale is on the frame and not on the icon, so resizing the icon to a sprite's own size
    // leaves the reduction in place. A 400-unit icon shows at 400 x 0.4 = 160 units, within the
    // 200-unit sticker.
    iconFrame.transform().SetLocalScale({0.4f, 0.4f, 1});
    ui::Image* icon = Picture(Node("RewardIcon", iconFrame.gameObject(), kCentre, {0, 0}, {400, 400}).gameObject(), nullptr);
    icon->preserveAspect = true;

    ui::Text* name = Label(face, "Name", "", 64, kInk, kCentre, {0, -170}, {760, 90});
    name->bold = true;
    auto& title = Node("Title", face, kCentre, {0, -250}, {760, 60});
    Write(title.gameObject(), "Watch a short video to open it", 38, kInkSoft);

    auto& claim = Node("ClaimBtn", face, kBottom, {0, 170}, {540, 170});
    Picture(claim.gameObject(), Art("ui/button_green", {96, 0, 96, 0}), true);
    ui::Button* claimBtn = MakeButton(claim.gameObject());
    Headline(Node("Text", claim.gameObject(), kCentre, {-20, 8}, {420, 110}).gameObject(), "Open", 68, kMintDeep);
    // Must stay the last child added to the claim button: RewardPanel identifies the rewarded-ad
    // marker by that position, so a node added after it would be taken for the marker.
    auto& badge = Node("AdsIcon", claim.gameObject(), {1, 1}, {-30, -16}, {110, 66});
    Picture(badge.gameObject(), Art("ui/badge_ad"));

    ui::Button* noThanksBtn =
        PillButton(object, "NoThanksBtn", "No, thanks", PillColour::Grey, kCentre, {0, -600}, {440, 116});

    // The native ad's place under the buttons; the card itself is drawn by the ad controller.
    auto& ad = Node("AdItem", object, kBottom, {0, 170}, {900, 260});
    ad.gameObject().AddComponent<NativeAdItem>();
    // Activating this slot is what asks for an ad, so it is left off until an offer needs one.
    ad.gameObject().SetActive(false);

    auto* panel = object.AddComponent<RewardPanel>();
    panel->claimBtn = claimBtn;
    panel->noThanksBtn = noThanksBtn;
    panel->rewardIcon = icon;
    panel->pack = pack;
    panel->nameTxt = name;
    panel->title = &title.gameObject();
    panel->adItem = &ad.gameObject();
    object.SetActive(false);
    context.controller.rewardPanel = panel;
    RewardPanel::InstallLink();
}
