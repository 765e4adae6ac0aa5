// The challenge screen's objects: a sheet over the lower part of the screen with a ribbon, four
// pages (the kind's picture and name over a 4 x 3 grid of level buttons), the page dots between
// the arrows, and the close button.
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenBuilders.h"
#include "screens/PagedView.h"
#include "screens/ScreenContext.h"
#include "screens/challenges/ChallengeButton.h"
#include "screens/challenges/ChallengePanel.h"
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
using engine::ui::RectTransform;

namespace {

constexpr float kChallengeSheetWidth = 1040;
constexpr float kChallengeSheetHeight = 1240;
constexpr float kChallengeCell = 200;
constexpr float kGap = 28;
// Four columns take 4 x 200 + 3 x 28 = 884, so a page 960 wide keeps 38 free on each side of the
// grid.
constexpr float kChallengeView = 960;
const ui::SpriteBorder kChallengeCellBorder{64, 64, 64, 64};

// One level: the tile with its number, veiled with a padlock while locked, a dot on the newest.
Prefab ButtonTemplate() {
    // Each run makes a fresh cell and hands its parts to the ChallengeButton as pointers, so a new
    // mark needs both its node here and a field there.
    return {"ChallengeButton", [](GameObject* parent) {
                auto& rect = RectTransform::Create("ChallengeButton", parent);
                rect.SetSizeDelta({kChallengeCell, kChallengeCell});
                GameObject& cell = rect.gameObject();
                Picture(cell, Art("ui/cell_base", kChallengeCellBorder), true);
                auto* item = cell.AddComponent<ChallengeButton>();
                item->button = MakeButton(cell);
                item->levelText = Headline(Node("Level", cell, kCentre, {0, 6}, {kChallengeCell, 120}).gameObject(), "1", 84, kPinkDeep);

                // Created after the number so that the veil lies over it. It stays active, unlike
                // the dot below, so a new cell looks locked until something hides this node.
                auto& lock = Stretched("Lock", cell);
                Flat(lock.gameObject(), kCream, 0.6f, 40);
                Picture(Node("Padlock", lock.gameObject(), {1, 0}, {-44, 50}, {60, 70}).gameObject(), Art("ui/lock"));
                item->lockIcon = &lock.gameObject();

                auto& dot = Node("NotiIcon", cell, kTopRight, {-14, -14}, {48, 48});
                Picture(dot.gameObject(), Art("ui/notification_dot"));
                dot.gameObject().AddComponent<PopOnEnable>();
                dot.gameObject().SetActive(false);
                item->notiIcon = &dot.gameObject();
                return &cell;
            }};
}

// One kind's page: the title row (the kind's picture and name, set by the panel) and the grid.
Prefab ChallengePageTemplate() {
    return {"ChallengePage", [](GameObject* parent) {
                auto& rect = RectTransform::Create("ChallengePage", parent);
                rect.SetSizeDelta({kChallengeView, kChallengeView});
                GameObject& page = rect.gameObject();
                // The function returns just the page's root, with no pointers to its parts.
                // ChallengePanel describes a page by its "Title" and "Grid" children, so keep
                // these names in step with the panel.
                auto& title = Node("Title", page, kTop, {0, -70}, {kChallengeView, 130});
                auto& picture = Node("Picture", title.gameObject(), kCentre, {-190, 0}, {120, 120});
                // No sprite yet: the kind's picture comes later, and preserveAspect keeps its
                // proportions inside the 120 x 120 box whatever its shape.
                Picture(picture.gameObject(), nullptr)->preserveAspect = true;
                Headline(Node("Name", title.gameObject(), kCentre, {60, 0}, {420, 110}).gameObject(), "", 76, kPinkDeep);

                // The height is 3 x 200 + 2 x 28 = 656. Half of that, 300 + 28 = 328, plus 40
                // gives the offset 368, which keeps the lower edge 40 above the page's bottom. The
                // 3 stands for the rows that twelve levels make in four columns, so it must change
                // with kLevels or constraintCount.
                auto& grid = Node("Grid", page, kBottom, {0, 3 * kChallengeCell / 2 + kGap + 40}, {kChallengeView, 3 * kChallengeCell + 2 * kGap});
                auto* layout = grid.gameObject().AddComponent<ui::GridLayoutGroup>();
                layout->cellSize = {kChallengeCell, kChallengeCell};
                layout->spacing = {kGap, kGap};
                layout->constraint = ui::GridConstraint::FixedColumnCount;
                layout->constraintCount = 4;
                layout->childAlignment = ui::TextAnchor::MiddleCenter;
                return &page;
            }};
}

}  // namespace

// Builds the whole tree under one root, filling the panel's fields as the parts appear, then hides
// the root and registers the panel. The pages and level buttons are not made here: the panel
// receives templates for them.
void ChallengesScreen::Build(ScreenContext& context) {
    auto& root = Stretched("ChallengePanel", context.safeArea);
    GameObject& object = root.gameObject();
    auto* panel = object.AddComponent<ChallengePanel>();
    panel->appear = PanelAppear::Fade;
    panel->itemTemplate = ButtonTemplate();
    panel->tabTemplate = ChallengePageTemplate();
    panel->tabSelectedPoint = PagedView::DotTemplate();
    // The order is the kind order, since page i holds kind i + 1: "crow/head" at index 1 belongs
    // to kind 2, the crow. Reordering the list would put pictures on the wrong pages.
    for (const char* art : {"IconShop/tofu_0", "crow/head", "world/block_ghost", "world/block_spike"}) {
        panel->kindPictures.push_back(Art(art));
    }

    // Half the height plus 16, 620 + 16 = 636, leaves the sheet's lower edge 16 above the bottom
    // of the safe area.
    auto& sheet = Node("Sheet", object, kBottom, {0, kChallengeSheetHeight / 2 + 16}, {kChallengeSheetWidth, kChallengeSheetHeight});
    Picture(sheet.gameObject(), Art("ui/panel", {88, 88, 88, 88}), true);
    sheet.gameObject().AddComponent<PopOnEnable>()->fromScale = 0.92f;
    Ribbon(sheet.gameObject(), "Challenges");

    PagedView paged = PagedView::Build(sheet.gameObject(), 90, kChallengeView, kBottom, {0, 110});
    panel->tabTrf = paged.pages;
    panel->tabPointsTrf = paged.dots;
    panel->pageItem = paged.swiper;

    // A child of the sheet, so it moves and scales with it. Its centre is 24 in from the right
    // edge and 24 above the top one, so the button straddles the corner.
    auto& close = Node("CloseBtn", sheet.gameObject(), kTopRight, {-24, 24}, {124, 124});
    Picture(close.gameObject(), Art("ui/close"), true);
    panel->closeBtn = MakeButton(close.gameObject());

    // Hidden only once the tree is complete. The "challenges" entry of the screen table reads
    // challengePanel, and Screens::Open refuses to open the screen while that pointer is null.
    object.SetActive(false);
    context.controller.challengePanel = panel;
}
