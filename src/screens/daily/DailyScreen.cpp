// The daily reward's objects: the calendar popup with one tile per day, and the popup that
// announces the day's reward with its filling bar.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/daily/DailyReward.h"
#include "screens/daily/DailyRewardPopup.h"
#include "screens/daily/StartUnlockDailyPopup.h"
#include "ui/PopOnEnable.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PopupCard.h"
#include "ui/kit/ScrollColumn.h"
#include "ui/kit/Picture.h"

using namespace engine;
using namespace kit;
using engine::ui::RectTransform;

namespace {

// The calendar: three big tiles a row in a scrolling list, so names and bars read at every size.
constexpr int kColumns = 3;
// Size of one tile, shared by the template, the grid cells and the count of visible rows, so a
// change here reaches all three.
constexpr float kTileWidth = 288;
constexpr float kTileHeight = 340;
constexpr float kTileGap = 18;
constexpr float kListPadding = 16;
// Three tiles, two gaps and the padding on both sides: 864 + 36 + 32 = 932, which fits the card's
// width of 1000.
constexpr float kListWidth = kColumns * kTileWidth + (kColumns - 1) * kTileGap + 2 * kListPadding;
constexpr float kListTop = 200;     // below the card's top edge
constexpr float kListBottom = 200;  // above the card's bottom edge, clear of the OK button
// One border for both tile faces, as MarkToday swaps one sprite for the other on the same image.
const ui::SpriteBorder kDailyCellBorder{64, 64, 64, 64};

// Returns the label so the caller can keep it and fill in its text later; many are created empty.
ui::Text* Bold(GameObject& parent, const std::string& name, const std::string& text, float size, unsigned rgb,
               Vec2 anchor, Vec2 position, Vec2 box) {
    ui::Text* label = Label(parent, name, text, size, rgb, anchor, position, box);
    label->bold = true;
    return label;
}

// A bar: the track, the fill (returned) and a label on it.
ui::Image* Bar(GameObject& parent, Vec2 position, Vec2 size, ui::Text** label, float textSize) {
    // The track is the parent of the fill and the label. DailyReward hides the fill's parent,
    // which takes the whole bar away in one step, so the fill must stay a direct child of the
    // track.
    auto& track = Node("Progress", parent, kCentre, position, size);
    Picture(track.gameObject(), Art("ui/progress_track", {22, 0, 22, 0}));
    auto& fill = Node("Fill", track.gameObject(), kCentre, {0, 0}, size);
    ui::Image* bar = Picture(fill.gameObject(), Art("ui/progress_fill"));
    // A filled image shows only a part of itself, here from the left edge, so a fill amount of 0.4
    // shows the left 40 percent without resizing the node.
    bar->type = ui::ImageType::Filled;
    bar->fillMethod = ui::FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(ui::FillOrigin::Left);
    *label = Bold(track.gameObject(), "DayTxt", "", textSize, kInk, kCentre, {0, 1}, {size.x, size.y});
    (*label)->outline = true;
    (*label)->outlineColor = Color::Hex(kCream);
    (*label)->outlineWidth = 4;
    return bar;
}

// The foot of a due tile: a check and "Taken", in place of the bar.
GameObject& TakenFoot(GameObject& tile) {
    // Sits at the same place as the bar and the claim foot, 118 below the tile's centre, so only
    // one of the three may be shown at a time. DailyReward does the switching.
    auto& foot = Node("CheckedIcon", tile, kCentre, {0, -118}, {250, 60});
    Flat(foot.gameObject(), 0xe3f6ec, 1, 30);
    Picture(Node("Check", foot.gameObject(), kLeft, {46, 0}, {50, 50}).gameObject(), Art("ui/check"));
    Bold(foot.gameObject(), "Taken", "Taken", 34, kMintText, kCentre, {24, 0}, {160, 50});
    // Hidden until SetTaken shows it.
    foot.gameObject().SetActive(false);
    return foot.gameObject();
}

// The foot of an earned skin: "Claim" with the ad badge.
GameObject& ClaimFoot(GameObject& tile) {
    // Has no button of its own: the whole tile is the button, and Claim is attached to that.
    auto& foot = Node("AdsIcon", tile, kCentre, {0, -118}, {250, 64});
    Flat(foot.gameObject(), kClassicPill, 1, 32);
    Picture(Node("Badge", foot.gameObject(), kLeft, {50, 0}, {68, 40}).gameObject(), Art("ui/badge_ad"));
    Bold(foot.gameObject(), "Claim", "Claim", 36, 0xffffff, kCentre, {30, 1}, {150, 50});
    foot.gameObject().AddComponent<PopOnEnable>();
    // Must start hidden, because the calendar reads this object's active state to find a skin
    // still to claim.
    foot.gameObject().SetActive(false);
    return foot.gameObject();
}

// The two faces are fetched once and captured by value, so the tiles share them and the builder
// stays usable after this function has returned. The builder runs once for each tile and leaves
// day, name and icon blank for SetData.
Prefab TileTemplate() {
    ui::SpritePtr base = Art("ui/cell_base", kDailyCellBorder);
    ui::SpritePtr today = Art("ui/cell_selected", kDailyCellBorder);
    return {"DailyReward", [base, today](GameObject* parent) {
                auto& rect = RectTransform::Create("DailyReward", parent);
                rect.SetSizeDelta({kTileWidth, kTileHeight});
                GameObject& tile = rect.gameObject();
                Picture(tile, base, true);
                ui::Button* button = MakeButton(tile);
                button->transition = ui::Transition::Scale;
                auto* reward = tile.AddComponent<DailyReward>();
                reward->btn = button;
                reward->baseImg = base;
                reward->todayImg = today;
                reward->dayNameTxt = Bold(tile, "Day", "", 40, kInkSoft, kTop, {0, -40}, {kTileWidth - 20, 50});
                auto& frame = Node("IconFrame", tile, kCentre, {0, 34}, {130, 130});
                // Created without a sprite; SetData sets one or hides the image. Keeping the
                // aspect stops icons of other proportions from being stretched into the square
                // frame.
                reward->rewardImg = Picture(frame.gameObject(), nullptr);
                reward->rewardImg->preserveAspect = true;
                reward->itemNameTxt = Bold(tile, "Name", "", 32, kInk, kCentre, {0, -56}, {kTileWidth - 16, 44});
                // The bar's label is handed back through the pointer, so this one call sets both
                // processImg and dayTxt.
                reward->processImg = Bar(tile, {0, -118}, {250, 54}, &reward->dayTxt, 32);
                reward->checkedIcon = &TakenFoot(tile);
                reward->adsIcon = &ClaimFoot(tile);
                return &tile;
            }};
}

// The scrolling grid of tiles inside the card.
void TileList(DailyRewardPopup& popup, GameObject& card, float cardHeight) {
    // What the card leaves between its top and bottom margins: 1600 - 200 - 200 = 1200. The view
    // is placed by its middle, so half the height is added to the top margin, giving 800 below the
    // card's top.
    float height = cardHeight - kListTop - kListBottom;
    auto& view = Node("List", card, kTop, {0, -kListTop - height / 2}, {kListWidth, height});
    Flat(view.gameObject(), 0xfff1f5, 1, 44, true);  // catches drags between the tiles
    ScrollColumn list = MakeScrollContent(view.gameObject());
    GameObject& tiles = *list.rows;
    auto* scroll = list.scroll;
    auto* grid = tiles.AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = {kTileWidth, kTileHeight};
    grid->spacing = {kTileGap, kTileGap};
    // The side padding is the same kListPadding that kListWidth counts twice; a different value
    // here would no longer match the width of the view.
    grid->padding = {kListPadding, kListPadding, 18, 18};
    grid->constraint = ui::GridConstraint::FixedColumnCount;
    // The same number goes to popup.columns below. ScrollToToday divides a tile's index by it to
    // find the row, so the two must agree.
    grid->constraintCount = kColumns;
    grid->childAlignment = ui::TextAnchor::UpperCenter;
    popup.scroll = scroll;
    popup.columns = kColumns;
    // A row takes its tile and one gap: 1200 / 358 is about 3.35 rows. The fraction is kept, as
    // the scroll range is worked out from it.
    popup.visibleRows = height / (kTileHeight + kTileGap);
    popup.rewardParent = &tiles;
}

void BuildList(ScreenContext& context) {
    constexpr float kCardHeight = 1600;
    auto& root = Stretched("DailyRewardPopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 40}, {1000, kCardHeight});
    Ribbon(card.gameObject(), "Daily Gifts");
    Caption(card.gameObject(), "Hint", "Play every day to collect them all!", 38, kTop, {0, -150}, {900, 50})->color =
        Color::Hex(kInkSoft);

    auto* popup = object.AddComponent<DailyRewardPopup>();
    popup->appear = PanelAppear::Pop;
    // Only the recipe is stored here; the tiles are made in Show, which needs both this template
    // and the rewardParent set by TileList.
    popup->rewardTemplate = TileTemplate();
    TileList(*popup, card.gameObject(), kCardHeight);
    popup->confirmBtn = PillButton(card.gameObject(), "ConfirmBtn", "OK", PillColour::Green, kBottom, {0, 100}, {440, 140});
    // Built hidden and handed to the controller, through which other code reaches the popup.
    object.SetActive(false);
    context.controller.dailyRewardPopup = popup;
}

void BuildAnnouncement(ScreenContext& context) {
    auto& root = Stretched("StartUnlockDailyPopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 60}, {860, 800});
    GameObject& face = card.gameObject();
    Ribbon(face, "Daily Reward");

    Glow(face, "Glow", {0, 60}, 440, kGlow, 0.9f);
    auto& disc = Node("Disc", face, kCentre, {0, 60}, {300, 300});
    Disc(disc.gameObject(), 0xffffff, 1, 300);
    // A corner radius of 150 on a 300 square makes the frame a full circle, matching the disc
    // beneath it.
    auto* ring = Picture(Node("Ring", disc.gameObject(), kCentre, {0, 0}, {300, 300}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(150, 12));
    ring->color = Color::Hex(kPinkPale);
    ui::Image* icon = Picture(Node("Icon", disc.gameObject(), kCentre, {0, 0}, {220, 220}).gameObject(), nullptr);
    icon->preserveAspect = true;

    // Process and Info share the same centre on the card. They take turns: the bar first, then the
    // name once the bar is full.
    auto& process = Node("Process", face, kCentre, {0, -220}, {700, 200});
    Caption(process.gameObject(), "Caption", "Days played", 40, kCentre, {0, 50}, {700, 60});
    // Added before the bar is made, since Bar writes its label straight into this component's
    // progessTxt.
    auto* popup = object.AddComponent<StartUnlockDailyPopup>();
    popup->processBar = Bar(process.gameObject(), {0, -30}, {620, 70}, &popup->progessTxt, 38);

    auto& info = Node("Info", face, kCentre, {0, -220}, {760, 220});
    popup->nameTxt = Bold(info.gameObject(), "Name", "", 64, kInk, kCentre, {0, 30}, {760, 90});
    Caption(info.gameObject(), "Caption", "It's yours!", 40, kCentre, {0, -50}, {700, 60})->color = Color::Hex(kPinkDeep);
    // Starts hidden so the reward's name does not lie over the bar; IProcess swaps the two groups.
    info.gameObject().SetActive(false);

    popup->appear = PanelAppear::Pop;
    popup->process = &process.gameObject();
    popup->info = &info.gameObject();
    popup->icon = icon;
    // An empty marker at the centre of the disc, where the icon is; PayGold lets the coins start
    // from it.
    popup->coinStart = &Node("Coins", face, kCentre, {0, 60}, {10, 10}).gameObject();
    object.SetActive(false);
    context.controller.startUnlockDailyPopup = popup;
}

}  // namespace

void DailyScreen::Build(ScreenContext& context) {
    BuildList(context);
    BuildAnnouncement(context);
    // The hook finds the popup through the controller at the time of the call, so it keeps no
    // pointer to the objects built above.
    StartUnlockDailyPopup::InstallLink();
}
