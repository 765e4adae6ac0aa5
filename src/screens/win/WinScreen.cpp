/*
 * Builds the win panel's object tree under the canvas and connects it to the code that drives it.
 * Build creates the card, badge, skin progress group and claim buttons, storing the pointers that
 * WinPanel works with as it goes. Everything the panel reveals step by step is left inactive, and
 * so is the panel itself. At the end the panel is registered with the UI controller, and
 * InstallLink gives the round a way to open it. The order of children inside the claim buttons
 * matters, because WinPanel finds the amount and the ad mark by position.
 */
#include "screens/win/WinScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "round/RoundLinks.h"
#include "screens/ScreenContext.h"
#include "screens/win/WinPanel.h"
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

namespace {

// A wide claim button: the coin and the amount; an ad badge as its last child when asked.
ui::Button* ClaimButton(GameObject& parent, const std::string& name, const std::string& face, unsigned outline,
                        const std::string& prefix, Vec2 position, bool adBadge) {
    auto& rect = Node(name, parent, kBottom, position, {560, 160});
    Picture(rect.gameObject(), Art("ui/" + face, {96, 0, 96, 0}), true);
    ui::Button* button = MakeButton(rect.gameObject());
    // The amount comes first among the texts: the panel writes it there.
    Headline(Node("Amount", rect.gameObject(), kCentre, {50, 8}, {300, 100}).gameObject(), "0", 66, outline);
    Picture(Node("Coin", rect.gameObject(), kCentre, {-110, 6}, {84, 84}).gameObject(), Art("ui/coin"));
    // The multiplier label follows the amount on purpose: if it came first, the panel would write
    // the gold over "x6".
    if (!prefix.empty()) {
        Headline(Node("Times", rect.gameObject(), kCentre, {-200, 8}, {110, 90}).gameObject(), prefix, 54, outline);
    }
    // Must remain the last child, since WinPanel hides the last child on the first level; anything
    // added after it would vanish in its place.
    if (adBadge) Picture(Node("AdsIcon", rect.gameObject(), {1, 1}, {-30, -16}, {110, 66}).gameObject(), Art("ui/badge_ad"));
    return button;
}

}  // namespace

void WinScreen::Build(ScreenContext& context) {
    auto& root = Stretched("WinPanel", context.canvas);
    GameObject& object = root.gameObject();
    auto* panel = object.AddComponent<WinPanel>();
    // The panel as a whole fades in, while the card below carries its own pop component.
    panel->appear = PanelAppear::Fade;
    auto& card = PopupCard(object, {0, 60}, {880, 1180});
    card.gameObject().AddComponent<PopOnEnable>();
    GameObject& face = card.gameObject();
    Ribbon(face, "Challenge complete!");

    // The badge pops in first, over the place where the bar then appears.
    Glow(face, "Glow", {0, 200}, 620, kGlow, 0.9f);
    auto& badge = Node("CompleteIcon", face, kCentre, {0, 200}, {380, 380});
    Disc(badge.gameObject(), 0xffffff, 1, 380);
    Picture(Node("Star", badge.gameObject(), kCentre, {0, 10}, {250, 250}).gameObject(), Art("ui/star"));
    Picture(Node("Check", badge.gameObject(), {1, 0}, {-60, 60}, {120, 120}).gameObject(), Art("ui/check"));
    // Hidden until IProcessSkin pops it in.
    badge.gameObject().SetActive(false);
    panel->compteleIcon = &badge.gameObject();

    // The next level skin on a disc, and the bar towards it.
    auto& process = Node("ProcessGo", face, kCentre, {0, 170}, {780, 520});
    // This group spans 520 units around y 170 and the badge 380 around y 200, so the two overlap;
    // the panel hides the badge before it shows the group.
    GameObject& group = process.gameObject();
    auto& disc = Node("Disc", group, kTop, {0, -170}, {300, 300});
    Disc(disc.gameObject(), 0xffffff, 1, 300);
    auto* ring = Picture(Node("Ring", disc.gameObject(), kCentre, {0, 0}, {300, 300}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(150, 12));
    ring->color = Color::Hex(kPinkPale);
    auto& iconFrame = Node("IconFrame", disc.gameObject(), kCentre, {0, 0}, {400, 400});
    // The panel resizes the icon to its sprite's native size, so the reduction sits on the parent,
    // where that call does not undo it. A 400 unit sprite shows at 240, inside the 300 unit disc.
    iconFrame.transform().SetLocalScale({0.6f, 0.6f, 1});
    // Starts without a sprite; the panel sets one when the player's next item is known.
    panel->iconImg = Picture(Node("Icon", iconFrame.gameObject(), kCentre, {0, 0}, {400, 400}).gameObject(), nullptr);
    panel->iconImg->preserveAspect = true;
    Label(group, "Next", "Next skin", 40, kInkSoft, kCentre, {0, -100}, {700, 60})->bold = true;
    auto& bar = Node("Bar", group, kBottom, {0, 50}, {720, 72});
    Picture(bar.gameObject(), Art("ui/progress_track", {22, 0, 22, 0}));
    panel->processBar = Picture(Node("Fill", bar.gameObject(), kCentre, {0, 0}, {720, 72}).gameObject(), Art("ui/progress_fill"));
    // The filled type with a left origin makes the fill amount uncover the bar from left to right,
    // as WinPanel's 0..1 value expects.
    panel->processBar->type = ui::ImageType::Filled;
    panel->processBar->fillMethod = ui::FillMethod::Horizontal;
    panel->processBar->fillOrigin = static_cast<int>(ui::FillOrigin::Left);
    panel->processPercentTxt = Label(bar.gameObject(), "Percent", "0 %", 40, kInk, kCentre, {0, 2}, {600, 60});
    panel->processPercentTxt->bold = true;
    panel->processPercentTxt->outline = true;
    panel->processPercentTxt->outlineColor = Color::Hex(kCream);
    panel->processPercentTxt->outlineWidth = 4;
    group.SetActive(false);
    panel->processGo = &group;

    // The "x6" text is a literal and has to be changed together with WinPanel::kBonusMultiplier.
    // The two buttons are 160 high and 180 apart, which leaves a gap of 20.
    panel->claimBonusBtn = ClaimButton(face, "ClaimBonusBtn", "button_green", kMintDeep, "x6", {0, 300}, true);
    panel->claimBtn = ClaimButton(face, "ClaimBtn", "button_yellow", kGoldDeep, "", {0, 120}, false);
    // The panel pops these in at the end of its sequence, the plain one only from level 2.
    panel->claimBonusBtn->gameObject().SetActive(false);
    panel->claimBtn->gameObject().SetActive(false);

    object.SetActive(false);
    context.controller.winPanel = panel;
    InstallLink();
}

void WinScreen::InstallLink() {
    // The controller and panel are looked up on each call, not captured, so the link holds no
    // pointer to a panel that a scene reload has replaced. If either is absent, the call does
    // nothing.
    RoundLinks::Current().showWinPanel = [] {
        if (UIController* ui = UIController::Current(); ui && ui->winPanel) ui->winPanel->Show();
    };
}
