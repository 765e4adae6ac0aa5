// The store's objects: its own gold counter and the back button at the top, the trading machine
// on a rug with the cat running up to it, and under them the trade button with its price and the
// gold-for-an-ad button with its count-down.
#include "engine/GameObject.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/store/StorePanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"

using namespace engine;
using namespace kit;

namespace {

constexpr float kFloor = 640;  // height of the rug the machine and the cat stand on
// Anchor for the machine and the cat: their positions count from the bottom left corner, which
// makes catToX a distance from the left edge.
const Vec2 kBottomLeft{0, 0};

// The dimmed face of a button that cannot be pressed now.
void Dims(ui::Button& button) { button.transition = ui::Transition::ColorTintAndScale; }

ui::Text* StoreBold(GameObject& parent, const std::string& name, const std::string& text, float size, unsigned rgb,
               Vec2 anchor, Vec2 position, Vec2 box) {
    ui::Text* label = Label(parent, name, text, size, rgb, anchor, position, box);
    label->bold = true;
    return label;
}

// Later children are drawn over earlier ones, so the order here is wall, stripes, light, rug.
void BuildBackdrop(GameObject& object) {
    Flat(Stretched("Wall", object).gameObject(), 0xffe9f0, 1, 0);
    // Soft stripes on the wall, a shelf light, and the rug.
    for (int i = 0; i < 6; ++i) {
        // The centres run from x = 90 to 90 + 180 * 5 = 990. Each stripe is 70 wide, which leaves
        // 110 of wall between neighbours; the height of 4000 is meant to outreach the panel.
        auto& stripe = Node("Stripe", object, {0, 0.5f}, {90 + 180.f * static_cast<float>(i), 0}, {70, 4000});
        Flat(stripe.gameObject(), 0xffffff, 0.35f, 0);
    }
    Glow(object, "Light", {0, 200}, 1300, kGlow, 0.55f);
    // The centre is at 640 / 2 - 40 = 280 and the height is 720, so the rug spans -80 to 640. Its
    // top meets kFloor exactly, and the lower end runs out below the panel. Both terms must change
    // together to keep this.
    auto& rug = Node("Rug", object, kBottom, {0, kFloor / 2 - 40}, {1200, kFloor + 80});
    Flat(rug.gameObject(), 0xf6d3c2, 1, 60);
    // A child of the rug, centred 14 under its top and 28 high, so the upper edges are level and
    // the strip follows the rug if kFloor changes.
    auto& edge = Node("RugEdge", rug.gameObject(), kTop, {0, -14}, {1200, 28});
    Flat(edge.gameObject(), 0xeab8a4, 1, 14);
}

void BuildHeader(StorePanel& panel, GameObject& object) {
    // The store carries its own counter because StorePanel hides the top bar while it is open.
    auto& gold = Node("Gold", object, kTopLeft, {300, -92}, {480, 134});
    Picture(gold.gameObject(), Art("ui/topbar_gold"));
    panel.goldTxt = Write(Node("GoldText", gold.gameObject(), kCentre, {40, 4}, {320, 80}).gameObject(), "0", 50, kGoldDeep);
    panel.goldTxt->bold = true;

    auto& back = Node("BackBtn", object, kTopRight, {-110, -92}, {124, 124});
    Picture(back.gameObject(), Art("ui/close"), true);
    panel.backBtn = MakeButton(back.gameObject());

    // The title and the collected count sit in the middle of the space above the machine.
    auto& upper = ui::RectTransform::Create("Upper", &object);
    upper.SetAnchors({0, 0}, {1, 1});
    // The machine's box ends at kFloor + 330 + 380 = 1350, so this area starts 10 above it, at
    // 1360. On a parent 1920 high, 390 remain between the two offsets; a taller one gives the
    // title more room.
    upper.SetOffsetMin({0, kFloor + 720});
    // Clears the top row: the gold plate reaches 92 + 67 = 159 below the top edge and the back
    // button 154.
    upper.SetOffsetMax({0, -170});
    GameObject& title = upper.gameObject();
    Headline(Node("Name", title, kCentre, {0, 80}, {900, 140}).gameObject(), "Lucky Store", 110, kPinkDeep);
    Caption(title, "Hint", "Trade gold for a surprise skin!", 40, kCentre, {0, -4}, {900, 60});
    auto& owned = Node("Owned", title, kCentre, {0, -96}, {560, 76});
    Flat(owned.gameObject(), 0xffffff, 0.85f, 38);
    // In the 560 wide plate the track spans 30 to 270 from the left, and the text box at the right
    // spans 290 to 550. A wider track would run under the text.
    auto& track = Node("Track", owned.gameObject(), kLeft, {150, 0}, {240, 30});
    Flat(track.gameObject(), 0xf6dde5, 1, 15);
    panel.ownedBar = Flat(Node("Fill", track.gameObject(), kCentre, {0, 0}, {240, 30}).gameObject(), kPink, 1, 15);
    // The image keeps its full size and is revealed from the left by the fill amount, so 3 of 10
    // skins uncover 72 of the 240 units without squeezing the shape.
    panel.ownedBar->type = ui::ImageType::Filled;
    panel.ownedBar->fillMethod = ui::FillMethod::Horizontal;
    panel.ownedBar->fillOrigin = static_cast<int>(ui::FillOrigin::Left);
    panel.ownedTxt = StoreBold(owned.gameObject(), "OwnedTxt", "0 / 0 skins", 34, kInk, kRight, {-140, 2}, {260, 60});
}

void BuildStage(StorePanel& panel, GameObject& object) {
    auto& machine = Node("TradingMachine", object, kBottomLeft, {350, kFloor + 330}, {520, 760});
    auto* anim = machine.gameObject().AddComponent<SkeletonGraphic>();
    anim->SetSkeleton("skeletons/trading_machine");
    anim->SetAnimation("no start", false);
    panel.anim = anim;

    // The shadow lies where the cat will stop and does not run with it. It is made before the cat
    // so that the cat is drawn over it.
    auto& shadow = Node("CatShadow", object, kBottomLeft, {panel.catToX, kFloor - 6}, {230, 46});
    Disc(shadow.gameObject(), 0xd9a793, 0.45f, 230);
    // At the default scale of 1.7 the box is 289 wide, so from x = -290 its right edge is near
    // -145 and the cat starts wholly outside the left edge.
    auto& cat = Node("Cat", object, kBottomLeft, panel.catFrom, {170, 190});
    // With the pivot at the bottom centre, y is the height of the feet, and the scaling done by
    // StorePanel::DressCat grows the cat upwards instead of pushing it into the rug.
    ui::RectTransform::Of(cat.gameObject()).SetPivot({0.5f, 0});
    auto* character = cat.gameObject().AddComponent<SkeletonGraphic>();
    // Skin and animation are left out here; StorePanel sets them when the store opens, so they
    // match the skin worn then.
    character->SetSkeleton("skeletons/cat");
    panel.character = character;
}

void BuildTrade(StorePanel& panel, GameObject& object) {
    auto& trade = Node("PurchaseBtn", object, kBottom, {0, 440}, {700, 190});
    Picture(trade.gameObject(), Art("ui/button_green", {96, 0, 96, 0}), true);
    panel.purchaseBtn = MakeButton(trade.gameObject());
    Dims(*panel.purchaseBtn);
    Headline(Node("Text", trade.gameObject(), kCentre, {-150, 10}, {300, 110}).gameObject(), "Trade", 76, kMintDeep);

    auto& price = Node("Price", trade.gameObject(), kCentre, {150, 6}, {300, 120});
    Flat(price.gameObject(), 0xffffff, 0.9f, 50);
    Picture(Node("Coin", price.gameObject(), kCentre, {-90, 0}, {84, 84}).gameObject(), Art("ui/coin"));
    panel.priceTxt = StoreBold(price.gameObject(), "PriceTxt", "0", 56, kGoldDeep, kCentre, {36, 2}, {180, 80});
    panel.priceGroup = &price.gameObject();

    // Same anchor, position and size as Price, since StorePanel::OnGoldChange swaps the two in
    // place.
    auto& sold = Node("SoldOut", trade.gameObject(), kCentre, {150, 6}, {300, 120});
    Flat(sold.gameObject(), 0xffffff, 0.9f, 50);
    StoreBold(sold.gameObject(), "Text", "Sold out", 44, kInkSoft, kCentre, {0, 2}, {280, 80});
    sold.gameObject().SetActive(false);
    panel.soldOut = &sold.gameObject();
}

void BuildWatchAds(StorePanel& panel, GameObject& object) {
    auto& ads = Node("WatchAdsBtn", object, kBottom, {0, 210}, {600, 160});
    Picture(ads.gameObject(), Art("ui/button_yellow", {96, 0, 96, 0}), true);
    // Has to be a NotifiBtn and not a plain button, because StorePanel switches its notification
    // dot with the cool-down.
    panel.watchAdsBtn = MakeButton<NotifiBtn>(ads.gameObject(), true);
    Dims(*panel.watchAdsBtn);
    Picture(Node("AdBadge", ads.gameObject(), kCentre, {-190, 6}, {120, 72}).gameObject(), Art("ui/badge_ad"));
    Headline(Node("Plus", ads.gameObject(), kCentre, {-58, 8}, {80, 90}).gameObject(), "+", 64, kGoldDeep);
    panel.amountAdsTxt = Headline(Node("AmountAdsTxt", ads.gameObject(), kCentre, {50, 8}, {150, 90}).gameObject(), "0", 64, kGoldDeep);
    Picture(Node("Coin", ads.gameObject(), kCentre, {180, 6}, {80, 80}).gameObject(), Art("ui/coin"));

    // Made after the badge, amount and coin, so this nearly opaque plate covers them while the
    // wait runs.
    auto& cd = Node("Countdown", ads.gameObject(), kCentre, {0, 0}, {560, 130});
    Flat(cd.gameObject(), kNotice, 0.95f, 60);
    cd.gameObject().SetActive(false);
    panel.cdGroup = &cd.gameObject();
    // A child of the button and not of the plate, created later so that it is drawn over it; both
    // are switched on and off together by StorePanel::ShowCountdown.
    panel.cdTxt = StoreBold(ads.gameObject(), "CdTxt", "05 : 00", 60, 0xffffff, kCentre, {0, 4}, {500, 90});
    panel.cdTxt->gameObject().SetActive(false);
    Caption(object, "AdsHint", "Watch a video for free gold", 34, kBottom, {0, 80}, {800, 50})->color = Color::Hex(kInkSoft);

    // The coins of the ad reward start here, over everything else of the store.
    panel.coinStart = &Node("AdCoins", object, kBottom, {0, 210}, {10, 10}).gameObject();
}

}  // namespace

void StoreScreen::Build(ScreenContext& context) {
    auto& root = Stretched("StorePanel", context.safeArea);
    GameObject& object = root.gameObject();
    BuildBackdrop(object);
    // The component has to exist before the builders below: they store their objects in its
    // fields, and BuildStage reads catFrom and catToX from it.
    auto* panel = object.AddComponent<StorePanel>();
    panel->appear = PanelAppear::Fade;
    BuildHeader(*panel, object);
    BuildStage(*panel, object);
    BuildTrade(*panel, object);
    BuildWatchAds(*panel, object);
    // Stays inactive until StorePanel::Show opens it through the pointer stored in the controller.
    object.SetActive(false);
    context.controller.storePanel = panel;
}
