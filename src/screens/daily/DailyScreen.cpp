// The daily reward's objects: the calendar popup with one tile per day, and the popup that
// announces the day's reward with its filling bar.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
#include "ui/kit/Picture.h"

using namespace engine;
using namespace kit;
using engine::ui::RectTransform;

namespace {

constexpr float kTileWidth = 176;
constexpr float kTileHeight = 196;
constexpr float kTileGap = 12;
const ui::SpriteBorder kCellBorder{64, 64, 64, 64};

ui::Text* Bold(GameObject& parent, const std::string& name, const std::string& text, float size, unsigned rgb,
               Vec2 anchor, Vec2 position, Vec2 box) {
    ui::Text* label = Label(parent, name, text, size, rgb, anchor, position, box);
    label->bold = true;
    return label;
}

// A bar: the track, the fill (returned) and a label on it.
ui::Image* Bar(GameObject& parent, Vec2 position, Vec2 size, ui::Text** label, float textSize) {
    auto& track = Node("Progress", parent, kCentre, position, size);
    Picture(track.gameObject(), Art("ui/progress_track", {22, 0, 22, 0}));
    auto& fill = Node("Fill", track.gameObject(), kCentre, {0, 0}, size);
    ui::Image* bar = Picture(fill.gameObject(), Art("ui/progress_fill"));
    bar->type = ui::ImageType::Filled;
    bar->fillMethod = ui::FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(ui::FillOrigin::Left);
    *label = Bold(track.gameObject(), "DayTxt", "", textSize, kInk, kCentre, {0, 1}, {size.x, size.y});
    (*label)->outline = true;
    (*label)->outlineColor = Color::Hex(kCream);
    (*label)->outlineWidth = 3;
    return bar;
}

Prefab TileTemplate() {
    ui::SpritePtr base = Art("ui/cell_base", kCellBorder);
    ui::SpritePtr today = Art("ui/cell_selected", kCellBorder);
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
                reward->dayNameTxt = Bold(tile, "Day", "", 26, kInkSoft, kTop, {0, -26}, {kTileWidth, 36});
                auto& frame = Node("IconFrame", tile, kCentre, {0, 16}, {80, 80});
                reward->rewardImg = Picture(frame.gameObject(), nullptr);
                reward->rewardImg->preserveAspect = true;
                reward->itemNameTxt = Bold(tile, "Name", "", 17, kInk, kBottom, {0, 58}, {kTileWidth - 14, 28});
                reward->processImg = Bar(tile, {0, -76}, {144, 26}, &reward->dayTxt, 17);

                auto& check = Node("CheckedIcon", tile, kCentre, {0, 0}, {kTileWidth, kTileHeight});
                Flat(check.gameObject(), kCream, 0.55f, 40);
                Picture(Node("Check", check.gameObject(), kCentre, {0, 16}, {72, 72}).gameObject(), Art("ui/check"));
                check.gameObject().SetActive(false);
                reward->checkedIcon = &check.gameObject();

                auto& ad = Node("AdsIcon", tile, kBottom, {0, 22}, {72, 42});
                Picture(ad.gameObject(), Art("ui/badge_ad"));
                ad.gameObject().AddComponent<PopOnEnable>();
                ad.gameObject().SetActive(false);
                reward->adsIcon = &ad.gameObject();
                return &tile;
            }};
}

void BuildList(ScreenContext& context) {
    auto& root = Stretched("DailyRewardPopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 40}, {1000, 1580});
    Ribbon(card.gameObject(), "Daily Gifts");
    Caption(card.gameObject(), "Hint", "Play every day to collect them all!", 36, kTop, {0, -150}, {900, 50})->color =
        Color::Hex(kInkSoft);

    const float gridWidth = 5 * kTileWidth + 4 * kTileGap;
    auto& list = Node("Rewards", card.gameObject(), kTop, {0, -190 - 620}, {gridWidth, 1240});
    auto* grid = list.gameObject().AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = {kTileWidth, kTileHeight};
    grid->spacing = {kTileGap, kTileGap};
    grid->constraint = ui::GridConstraint::FixedColumnCount;
    grid->constraintCount = 5;
    grid->childAlignment = ui::TextAnchor::UpperCenter;

    auto* popup = object.AddComponent<DailyRewardPopup>();
    popup->appear = PanelAppear::Pop;
    popup->rewardTemplate = TileTemplate();
    popup->rewardParent = &list.gameObject();
    popup->confirmBtn = PillButton(card.gameObject(), "ConfirmBtn", "OK", PillColour::Green, kBottom, {0, 100}, {440, 140});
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
    auto* ring = Picture(Node("Ring", disc.gameObject(), kCentre, {0, 0}, {300, 300}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(150, 12));
    ring->color = Color::Hex(kPinkPale);
    ui::Image* icon = Picture(Node("Icon", disc.gameObject(), kCentre, {0, 0}, {220, 220}).gameObject(), nullptr);
    icon->preserveAspect = true;

    auto& process = Node("Process", face, kCentre, {0, -220}, {700, 200});
    Caption(process.gameObject(), "Caption", "Days played", 40, kCentre, {0, 50}, {700, 60});
    auto* popup = object.AddComponent<StartUnlockDailyPopup>();
    popup->processBar = Bar(process.gameObject(), {0, -30}, {620, 70}, &popup->progessTxt, 38);

    auto& info = Node("Info", face, kCentre, {0, -220}, {760, 220});
    popup->nameTxt = Bold(info.gameObject(), "Name", "", 64, kInk, kCentre, {0, 30}, {760, 90});
    Caption(info.gameObject(), "Caption", "It's yours!", 40, kCentre, {0, -50}, {700, 60})->color = Color::Hex(kPinkDeep);
    info.gameObject().SetActive(false);

    popup->appear = PanelAppear::Pop;
    popup->process = &process.gameObject();
    popup->info = &info.gameObject();
    popup->icon = icon;
    popup->coinStart = &Node("Coins", face, kCentre, {0, 60}, {10, 10}).gameObject();
    object.SetActive(false);
    context.controller.startUnlockDailyPopup = popup;
}

}  // namespace

void DailyScreen::Build(ScreenContext& context) {
    BuildList(context);
    BuildAnnouncement(context);
    StartUnlockDailyPopup::InstallLink();
}
