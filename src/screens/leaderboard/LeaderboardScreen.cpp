// The leaderboard's objects: a card over the dimmed home with the first place on a glowing disc,
// the scrolling rows, the player's own row, the countdown line and the share button.
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/leaderboard/RankingItem.h"
#include "screens/leaderboard/RankingPanel.h"
#include "ui/PopOnEnable.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PopupCard.h"
#include "ui/kit/Picture.h"
#include "ui/kit/ScrollColumn.h"

using namespace engine;
using namespace kit;
using engine::ui::RectTransform;

namespace {

// The layout, in reference canvas units.
constexpr float kCardWidth = 1000;
constexpr float kCardHeight = 1700;
constexpr float kRowWidth = 880;
constexpr float kRowHeight = 116;
constexpr float kRowGap = 12;
// The showcase's lowest line ends 601 below the card's top: its centre is 370 down, and the
// score's box reaches 196 + 35 further. Moving the showcase down means raising this value too.
constexpr float kBoardListTop = 620;     // below the card's top edge
constexpr float kBoardListBottom = 470;  // above the card's bottom edge
// Used twice: for the player's own row in the footer, and as ownPlateColour in the rows of the
// list.
constexpr unsigned kOwnRowColour = 0xffe3ec;
constexpr unsigned kRowColour = 0xffffff;
constexpr unsigned kAvatarDisc = 0xfff1f5;

std::vector<ui::SpritePtr> Medals() { return {Art("ui/medal_1"), Art("ui/medal_2"), Art("ui/medal_3")}; }

// A name, rank or score: plain text, so a name is never read as markup.
ui::Text* Plain(GameObject& parent, const std::string& name, float size, unsigned rgb, Vec2 anchor, Vec2 position,
                Vec2 box, ui::TextAnchor alignment) {
    ui::Text* text = Label(parent, name, "", size, rgb, anchor, position, box);
    text->richText = false;
    text->alignment = alignment;
    text->bold = true;
    return text;
}

// The parts every row has, on a rounded plate of colour.
RankingItem& Row(GameObject& row, unsigned colour) {
    ui::Image* plate = Flat(row, colour, 1, 40);
    auto* item = row.AddComponent<RankingItem>();
    item->plate = plate;
    item->plateColour = Color::Hex(colour);
    // For the footer's row both colours are the same, so it keeps its look whichever is applied.
    item->ownPlateColour = Color::Hex(kOwnRowColour);
    item->medalSprites = Medals();
    // Across a row 880 wide the rank fills 3 to 133, the avatar disc 134 to 226, the name 240 to
    // 580, the flag 597 to 663 and the score 685 to 855. Flag and score hang from the right edge,
    // so in the wider own row they move 40 to the right.
    item->txtRank = Plain(row, "Rank", 44, kInk, kLeft, {68, 0}, {130, 80}, ui::TextAnchor::MiddleCenter);
    // Shares the rank's place, 33 to 99 within 3 to 133, so showing both would draw one over the
    // other.
    auto& medal = Node("Medal", row, kLeft, {66, 4}, {66, 88});
    item->medal = Picture(medal.gameObject(), nullptr);
    item->medal->preserveAspect = true;
    auto& disc = Node("AvatarDisc", row, kLeft, {180, 0}, {92, 92});
    Disc(disc.gameObject(), kAvatarDisc, 1, 92);
    item->avatar = Picture(Node("Avatar", disc.gameObject(), kCentre, {0, 0}, {84, 84}).gameObject(), nullptr);
    item->avatar->preserveAspect = true;
    item->txtName = Plain(row, "Name", 40, kInk, kLeft, {240 + 170, 0}, {340, 70}, ui::TextAnchor::MiddleLeft);
    auto& flag = Node("Flag", row, kRight, {-250, 0}, {66, 46});
    item->flag = Picture(flag.gameObject(), nullptr);
    item->flag->preserveAspect = true;
    item->txtScore = Plain(row, "Score", 46, kPinkText, kRight, {-110, 0}, {170, 70}, ui::TextAnchor::MiddleRight);
    return *item;
}

Prefab RowTemplate() {
    // Captures nothing and builds a fresh row on every call. Only the size is set, since the
    // scroll column places its rows.
    return {"RankingItem", [](GameObject* parent) {
                auto& rect = RectTransform::Create("RankingItem", parent);
                rect.SetSizeDelta({kRowWidth, kRowHeight});
                GameObject& row = rect.gameObject();
                Row(row, kRowColour);
                return &row;
            }};
}

// The first place: a big avatar on a glowing disc with the gold medal, the name, flag and score.
RankingItem* Showcase(GameObject& card) {
    auto& root = Node("Top1", card, kTop, {0, -370}, {kRowWidth, 420});
    GameObject& top = root.gameObject();
    // The same component as a row, but plate and txtRank are not set here, so code filling a
    // RankingItem must not count on them.
    auto* item = top.AddComponent<RankingItem>();
    item->medalSprites = Medals();
    // Built first so that it lies behind the disc; later siblings are drawn over earlier ones.
    Glow(top, "Glow", {0, 50}, 420, kGlow, 0.9f);
    auto& disc = Node("AvatarDisc", top, kCentre, {0, 50}, {250, 250});
    Disc(disc.gameObject(), 0xffffff, 1, 250);
    auto* ring = Picture(Node("Ring", disc.gameObject(), kCentre, {0, 0}, {250, 250}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(125, 10));
    ring->color = Color::Hex(0xffd66b);
    item->avatar = Picture(Node("Avatar", disc.gameObject(), kCentre, {0, -4}, {220, 220}).gameObject(), nullptr);
    item->avatar->preserveAspect = true;
    // The disc's centre is at {0, 50}, so the medal sits 112 right and 80 below it, at the lower
    // right rim.
    auto& medal = Node("Medal", top, kCentre, {112, -30}, {84, 112});
    item->medal = Picture(medal.gameObject(), nullptr);
    item->medal->preserveAspect = true;
    item->txtName = Plain(top, "Name", 52, kInk, kCentre, {0, -130}, {700, 70}, ui::TextAnchor::MiddleCenter);
    // Flag and score form one line: the flag ends at -35, the score's box starts at -20 and its
    // text is aligned left, so the gap stays the same for short and long scores.
    auto& flag = Node("Flag", top, kCentre, {-70, -196}, {70, 48});
    item->flag = Picture(flag.gameObject(), nullptr);
    item->flag->preserveAspect = true;
    item->txtScore = Plain(top, "Score", 54, kPinkText, kCentre, {80, -196}, {200, 70}, ui::TextAnchor::MiddleLeft);
    return item;
}

// The scrolling rows between the showcase and the own row.
void List(RankingPanel& panel, GameObject& card) {
    // 1700 - 620 - 470 leaves 610. A row and its gap take 128, so between four and five rows are
    // in view at once.
    float height = kCardHeight - kBoardListTop - kBoardListBottom;
    // Nodes are placed by their centre, hence the half height: the centre comes to 925 below the
    // card's top. The extra 40 in width is the column's side padding, which leaves the rows their
    // 880.
    auto& view = Node("List", card, kTop, {0, -kBoardListTop - height / 2}, {kRowWidth + 40, height});
    Flat(view.gameObject(), 0xfff1f5, 1, 44, true);  // catches drags between the rows
    ScrollColumn column = MakeScrollColumn(view.gameObject(), kRowGap, {20, 20, 18, 18});
    panel.scroll = column.scroll;
    panel.topOtherContainer = column.rows;
}

// The player's own row, marked "You", and the lines under it.
void Footer(RankingPanel& panel, GameObject& card) {
    // The centre is 370 above the card's bottom and the height 136, so the row spans 302 to 438
    // and stays 32 clear of the list.
    auto& own = Node("Self", card, kBottom, {0, kBoardListBottom - 100}, {kRowWidth + 40, kRowHeight + 20});
    panel.self = &Row(own.gameObject(), kOwnRowColour);
    auto* ring = Picture(Node("Ring", own.gameObject(), kCentre, {0, 0}, {kRowWidth + 40, kRowHeight + 20}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(44, 6));
    ring->color = Color::Hex(kPink);
    // The tag straddles the row's top edge: 32 of its 52 units stand above it and 20 below.
    auto& tag = Node("YouTag", own.gameObject(), kTopLeft, {120, 6}, {124, 52});
    Flat(tag.gameObject(), kClassicPill, 1, 26);
    Write(tag.gameObject(), "You", 34, 0xffffff)->bold = true;

    panel.txtCountdown = Label(card, "Countdown", "", 34, kInkSoft, kBottom, {0, 232}, {900, 50});
    panel.btnShare = PillButton(card, "ShareBtn", "Share", PillColour::Green, kBottom, {0, 120}, {420, 130});
    Picture(Node("Icon", panel.btnShare->gameObject(), kLeft, {70, 6}, {64, 64}).gameObject(), Art("ui/icon_share"));
}

}  // namespace

void LeaderboardScreen::Build(ScreenContext& context) {
    auto& root = Stretched("RankingPanel", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 60}, {kCardWidth, kCardHeight});  // clear of the bottom banner
    card.gameObject().AddComponent<PopOnEnable>()->fromScale = 0.92f;
    Ribbon(card.gameObject(), "Leaderboard");

    auto* panel = object.AddComponent<RankingPanel>();
    panel->appear = PanelAppear::Fade;
    panel->rowTemplate = RowTemplate();
    panel->top1 = Showcase(card.gameObject());
    // The panel has to exist by now, as List and Footer write their parts straight into its
    // fields.
    List(*panel, card.gameObject());
    Footer(*panel, card.gameObject());

    auto& close = Node("CloseBtn", card.gameObject(), kTopRight, {-24, -24}, {124, 124});
    Picture(close.gameObject(), Art("ui/close"), true);
    panel->btnClose = MakeButton(close.gameObject());

    // The screen is built hidden and handed to the controller, through which other code can reach
    // it.
    object.SetActive(false);
    context.controller.rankingPanel = panel;
}
