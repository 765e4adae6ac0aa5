// The event screen's objects: the season's backdrop, its banner with the countdown under it, and
// a card holding the scrolling list of mission rows, with the close button on the card's corner.
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/events/EventPanel.h"
#include "screens/events/EventUI.h"
#include "ui/PopOnEnable.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"
#include "ui/kit/ScrollColumn.h"
#include "ui/kit/ProgressBar.h"

using namespace engine;
using namespace kit;
using engine::ui::RectTransform;

namespace {

// The layout, in reference canvas units.
constexpr float kCardTop = 590;     // below the top bar, the banner and the countdown
constexpr float kCardMargin = 28;
constexpr float kEventRowWidth = 940;
constexpr float kEventRowHeight = 200;
constexpr float kEventRowGap = 18;
const ui::SpriteBorder kPanelBorder{88, 88, 88, 88};
const ui::SpriteBorder kPillBorder{96, 0, 96, 0};

struct SeasonLook {
    const char* season;
    const char* title;
    unsigned outline;
};

constexpr SeasonLook kHalloween{"halloween", "Halloween Party", 0x8a6cc4};
constexpr SeasonLook kChristmas{"christmas", "Merry Christmas", 0x4f9f7c};

// A wide button of one of the kit's colours, with a white headline.
ui::Button* Pill(GameObject& parent, const std::string& name, const std::string& colour, const std::string& text,
                 unsigned outline, Vec2 size) {
    auto& rect = Node(name, parent, kRight, {-24 - size.x / 2, 0}, size);
    Picture(rect.gameObject(), Art("ui/button_" + colour, kPillBorder), true);
    ui::Button* button = MakeButton(rect.gameObject());
    Headline(Node("Text", rect.gameObject(), kCentre, {0, 5}, {size.x - 30, size.y * 0.7f}).gameObject(), text,
             size.y * 0.42f, outline);
    return button;
}

// The reward box at the row's left: the coin or the skin, and the amount or the skin's name.
void BuildRewardBox(EventUI& row, GameObject& cell) {
    auto& box = Node("RewardBox", cell, kLeft, {24 + 80, 0}, {160, 168});
    Flat(box.gameObject(), kGlow, 1, 30);
    auto& frame = Node("IconFrame", box.gameObject(), kTop, {0, -58}, {400, 400});
    frame.transform().SetLocalScale({0.25f, 0.25f, 1});
    row.rewardIcon = Picture(Node("Icon", frame.gameObject(), kCentre, {0, 0}, {400, 400}).gameObject(), row.coinSprite);
    row.rewardIcon->preserveAspect = true;
    row.rewardName = Label(box.gameObject(), "RewardName", "", 28, kInk, kBottom, {0, 26}, {156, 40});
    row.rewardName->bold = true;
    row.rewardName->outline = true;
    row.rewardName->outlineColor = Color::Hex(kCream);
    row.rewardName->outlineWidth = 3;
}

// What to reach and how far along: the line of text and the bar with its count.
void BuildProgress(EventUI& row, GameObject& cell) {
    row.detailTxt = Label(cell, "Detail", "", 33, kInk, kTopLeft, {212 + 240, -58}, {480, 60});
    row.detailTxt->bold = true;
    row.detailTxt->alignment = ui::TextAnchor::MiddleLeft;

    ProgressBar bar = MakeProgressBar(cell, "Progress", kLeft, {212 + 240, -30}, {480, 56}, 32);
    row.processBar = bar.fill;
    row.fillAmountTxt = bar.amount;
}

// One mission row.
Prefab EventRowTemplate() {
    ui::SpritePtr coin = Art("ui/coin");
    return {"EventUI", [coin](GameObject* parent) {
                auto& rect = RectTransform::Create("EventUI", parent);
                rect.SetSizeDelta({kEventRowWidth, kEventRowHeight});
                GameObject& cell = rect.gameObject();
                Flat(cell, 0xffffff, 0.92f, 40);
                auto* row = cell.AddComponent<EventUI>();
                row->coinSprite = coin;
                BuildRewardBox(*row, cell);
                BuildProgress(*row, cell);

                row->goBtn = Pill(cell, "GoBtn", "blue", "Go", 0x5a7fc4, {200, 104});
                row->claimBtn = Pill(cell, "ClaimBtn", "green", "Claim", kMintDeep, {200, 104});
                row->claimBtn->gameObject().AddComponent<PopOnEnable>();
                auto& check = Node("CheckIcon", cell, kRight, {-24 - 100, 0}, {96, 96});
                Picture(check.gameObject(), Art("ui/check"));
                check.gameObject().AddComponent<PopOnEnable>();
                row->checkIcon = &check.gameObject();
                row->claimBtn->gameObject().SetActive(false);
                row->checkIcon->SetActive(false);
                return &cell;
            }};
}

// The banner of one season: its art with the season's title across it.
GameObject* Banner(GameObject& parent, const SeasonLook& look) {
    auto& banner = Node(std::string(look.season) + "Banner", parent, kTop, {0, -372}, {1000, 320});
    Picture(banner.gameObject(), Art(std::string("ui/event_banner_") + look.season));
    Headline(Node("Title", banner.gameObject(), kCentre, {0, -44}, {760, 110}).gameObject(), look.title, 80,
             look.outline);
    banner.gameObject().AddComponent<PopOnEnable>()->fromScale = 0.9f;
    banner.gameObject().SetActive(false);
    return &banner.gameObject();
}

// The scrolling list inside the card.
GameObject& BuildList(GameObject& card) {
    auto& view = RectTransform::Create("View", &card);
    view.SetAnchors({0, 0}, {1, 1});
    view.SetOffsetMin({20, 36});
    view.SetOffsetMax({-20, -64});
    Flat(view.gameObject(), 0xffffff, 0, 0, true);  // catches drags between the rows
    return *MakeScrollColumn(view.gameObject(), kEventRowGap, {0, 0, 8, 8}).rows;
}

}  // namespace

void EventsScreen::Build(ScreenContext& context) {
    auto& root = Stretched("EventPanel", context.safeArea);
    GameObject& object = root.gameObject();
    auto* panel = object.AddComponent<EventPanel>();
    panel->appear = PanelAppear::Fade;
    panel->eventTemplate = EventRowTemplate();
    panel->halloweenEventBG = Art("ui/event_bg_halloween");
    panel->christmasEventBG = Art("ui/event_bg_christmas");

    // The backdrop covers the screen by its width, from the top; a short window cuts its foot.
    auto& backdrop = Node("Background", object, kTop, {0, -1200}, {1080, 2400});
    panel->background = Picture(backdrop.gameObject(), panel->christmasEventBG, true);

    panel->halloweenBanner = Banner(object, kHalloween);
    panel->christmasBanner = Banner(object, kChristmas);

    auto& pill = Node("CountDown", object, kTop, {0, -548}, {660, 76});
    Flat(pill.gameObject(), kCream, 0.92f, 38);
    panel->countDownText = Write(pill.gameObject(), "", 38, kInk);
    panel->countDownText->bold = true;

    auto& card = RectTransform::Create("Card", &object);
    card.SetAnchors({0, 0}, {1, 1});
    card.SetOffsetMin({kCardMargin, kCardMargin});
    card.SetOffsetMax({-kCardMargin, -kCardTop});
    Picture(card.gameObject(), Art("ui/panel", kPanelBorder), true);
    card.gameObject().AddComponent<PopOnEnable>()->fromScale = 0.94f;
    panel->eventTranform = &BuildList(card.gameObject());
    auto& notice = Node("NoEvent", card.gameObject(), kCentre, {0, 40}, {860, 200});
    Label(notice.gameObject(), "Text", "No event right now.\nCome back for Halloween and Christmas!", 44, kInk, kCentre,
          {0, 0}, {860, 200})->bold = true;
    notice.gameObject().SetActive(false);
    panel->noEventNotice = &notice.gameObject();

    auto& close = Node("CloseBtn", card.gameObject(), kTopRight, {-44, 26}, {124, 124});
    Picture(close.gameObject(), Art("ui/close"), true);
    panel->closeBtn = MakeButton(close.gameObject());

    // Paid coins fly from here, over every screen and the top bar.
    auto& origin = Node("EventCoinOrigin", context.canvas, kCentre, {0, 0}, {10, 10});
    panel->coinOrigin = &origin.gameObject();

    // Under the top bar: the gold counter stays in view for the coins flying to it.
    if (TopbarPanel* topbar = context.controller.topbarPanel)
        object.transform().SetSiblingIndex(topbar->transform().GetSiblingIndex());

    object.SetActive(false);
    context.controller.eventPanel = panel;
}
