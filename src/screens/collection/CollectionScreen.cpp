// The skin collection's objects: a sheet over the lower part of the screen (the cat stays in view
// above it) with the two tabs, the paged grid of cells, the page dots and arrows, the random
// button, and the locked-item view that takes the grid's place.
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "screens/ScreenBuilders.h"
#include "screens/PagedView.h"
#include "screens/ScreenContext.h"
#include "screens/collection/ItemUI.h"
#include "screens/collection/SkinPanel.h"
#include "ui/PageSwiper.h"
#include "ui/TabBtn.h"
#include "ui/TabGroup.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"
#include "ui/kit/ProgressBar.h"

using namespace engine;
using namespace kit;
using engine::ui::RectTransform;

namespace {

// The layout, in reference canvas units.
constexpr float kSheetWidth = 1040;
constexpr float kSheetHeight = 1320;
constexpr float kCell = 220;
constexpr float kCellGap = 20;
// Cells and gaps feed the page, the page feeds the view, and the view feeds the position of the
// dots, so a change to kCell or kCellGap moves all of them. The sheet's size is separate and has
// to be checked by hand.
constexpr float kPage = 4 * kCell + 3 * kCellGap;  // 940: four cells a row, four rows
// 960, which leaves 10 around the 940 block of cells on every side.
constexpr float kView = kPage + 20;                // the cells' shadows stay inside the mask
const ui::SpriteBorder kCellBorder{64, 64, 64, 64};  // past the corners' curve

// One cell: the tile, the icon with the skin's name under it, and the marks.
Prefab CellTemplate() {
    // Both sprites are fetched once, when the template is made, and captured, so all its cells
    // share them. ItemUI::Select relies on this when it gives the previously selected cell its own
    // baseImg.
    ui::SpritePtr base = Art("ui/cell_base", kCellBorder);
    ui::SpritePtr selected = Art("ui/cell_selected", kCellBorder);
    return {"ItemUI", [base, selected](GameObject* parent) {
                auto& rect = RectTransform::Create("ItemUI", parent);
                rect.SetSizeDelta({kCell, kCell});
                GameObject& cell = rect.gameObject();
                Picture(cell, base, true);
                // The button goes on before ItemUI, whose Awake looks for it on the same object to
                // connect the tap. The tile's picture also has to be on this object, because
                // ItemUI::SetBackground changes the Image found there.
                MakeButton(cell);
                auto* item = cell.AddComponent<ItemUI>();
                item->baseImg = base;
                item->selectedImg = selected;

                // The shrinking is done by a frame around the icon, since ItemUI::SetData sets the
                // icon to its sprite's native size and would undo a smaller size given to the icon
                // itself. A 400 unit icon shows at 400 x 0.36 = 144 in the 220 cell. The cell's
                // own scale is no place for it either: ItemUI::Select resets that to 1.
                auto& frame = Node("IconFrame", cell, kCentre, {0, 18}, {400, 400});
                frame.transform().SetLocalScale({0.36f, 0.36f, 1});
                item->icon = Picture(Node("Icon", frame.gameObject(), kCentre, {0, 0}, {400, 400}).gameObject(), nullptr);
                item->icon->preserveAspect = true;
                item->nameTxt = Label(cell, "Name", "", 25, kInk, kBottom, {0, 26}, {kCell - 16, 34});
                item->nameTxt->bold = true;

                // Locked: the tile is veiled and carries a padlock.
                auto& lock = Stretched("Lock", cell);
                // The lock stays active in the template, and this matters: ItemUI::SetData returns
                // without touching it when the skin is locked or has no saved entry, so the look
                // made here is the locked look.
                Flat(lock.gameObject(), kCream, 0.55f, 40);
                Picture(Node("Padlock", lock.gameObject(), kTopRight, {-34, -38}, {52, 60}).gameObject(), Art("ui/lock"));
                item->lockIcon = &lock.gameObject();

                // This mark and the two below start hidden for the same reason: a locked cell must
                // not show them, and SetData does not switch the ads mark off for it.
                auto& ad = Node("AdsIcon", cell, kTopLeft, {44, -26}, {80, 48});
                Picture(ad.gameObject(), Art("ui/badge_ad"));
                ad.gameObject().SetActive(false);
                item->adsIcon = &ad.gameObject();

                // The check, the padlock and the dot share the top right corner. They do not
                // collide because each belongs to different states: the check needs HasUsed, the
                // dot goes with HasUnlocked or HasClaim, the padlock with Locked.
                auto& used = Node("UsedIcon", cell, kTopRight, {-30, -30}, {52, 52});
                Picture(used.gameObject(), Art("ui/check"));
                used.gameObject().SetActive(false);
                item->usedIcon = &used.gameObject();

                auto& dot = Node("NotifiIcon", cell, kTopRight, {-14, -14}, {48, 48});
                Picture(dot.gameObject(), Art("ui/notification_dot"));
                dot.gameObject().AddComponent<PopOnEnable>();
                dot.gameObject().SetActive(false);
                item->notifiIcon = &dot.gameObject();
                return &cell;
            }};
}

// One page: a 4 x 4 grid.
Prefab PageTemplate() {
    // Only the column count is fixed; the rows follow from the number of children. Sixteen cells
    // fill the page, while a seventeenth would start a fifth row and need 5 x 220 + 4 x 20 = 1180
    // of the 960 available.
    return {"Page", [](GameObject* parent) {
                auto& rect = RectTransform::Create("Page", parent);
                rect.SetSizeDelta({kView, kView});
                auto* grid = rect.gameObject().AddComponent<ui::GridLayoutGroup>();
                grid->cellSize = {kCell, kCell};
                grid->spacing = {kCellGap, kCellGap};
                grid->constraint = ui::GridConstraint::FixedColumnCount;
                grid->constraintCount = 4;
                grid->childAlignment = ui::TextAnchor::MiddleCenter;
                return &rect.gameObject();
            }};
}

// Makes one tab button as a child of the group. The tab type ties it to a kind of skin, and x is
// the offset of its centre from the middle of the group.
TabBtn* Tab(GameObject& group, const std::string& name, ItemType type, const std::string& caption,
            const std::string& iconName, float x) {
    // The offset 72 is half the height of 144, so the tab stands with its lower edge on the
    // group's bottom.
    auto& rect = Node(name, group, kBottom, {x, 72}, {380, 144});
    auto* tab = rect.gameObject().AddComponent<TabBtn>();
    tab->tabType = type;
    // Set before the picture is added, which takes the idle sprite from this field; every tab
    // therefore starts with the idle look.
    tab->tabIdleImg = Art("ui/tab_idle");
    tab->tabActiveImg = Art("ui/tab_active");
    Picture(rect.gameObject(), tab->tabIdleImg, true);
    auto& glyph = Node("Icon", rect.gameObject(), kCentre, {-88, 0}, {400, 400});
    // Same scheme as in the cells: 400 x 0.22 gives a glyph of 88.
    glyph.transform().SetLocalScale({0.22f, 0.22f, 1});
    Picture(glyph.gameObject(), Art("IconShop/" + iconName))->preserveAspect = true;
    Label(rect.gameObject(), "Caption", caption, 44, kInk, kCentre, {36, 0}, {220, 70})->bold = true;
    auto& dot = Node("NotifiIcon", rect.gameObject(), kTopRight, {-30, -24}, {48, 48});
    Picture(dot.gameObject(), Art("ui/notification_dot"));
    dot.gameObject().AddComponent<PopOnEnable>();
    dot.gameObject().SetActive(false);
    tab->notifiIcon = &dot.gameObject();
    return tab;
}

// The grid view: the masked, draggable pages, the dots between the arrows, the random button.
void BuildGrid(SkinPanel& panel, GameObject& sheet) {
    // The grid view and the locked-item view both stretch over the whole sheet, so only one of
    // them should be active at a time; BuildInfo leaves its own hidden and the grid is what shows
    // first.
    auto& main = Stretched("MainPanel", sheet);
    GameObject& grid = main.gameObject();
    panel.mainPanel = &grid;

    // The last offset is -40 - 960 - 70 = -1070, which leaves 250 of the 1320 sheet below it for
    // the random button. Its 40 repeats the second argument, so change the two together.
    PagedView paged = PagedView::Build(grid, 40, kView, kTop, {0, -40 - kView - 70});
    panel.tabTrf = paged.pages;
    panel.tabPointsTrf = paged.dots;
    PageSwiper* swiper = paged.swiper;
    // Used beyond the panel: ItemUI resets this swiper on every tap, and Build passes it on to the
    // tab group.
    panel.pageItem = swiper;

    auto& random = Node("RdBtn", grid, kBottom, {0, 110}, {460, 140});
    Picture(random.gameObject(), Art("ui/button_yellow", {96, 0, 96, 0}), true);
    panel.rdBtn = MakeButton(random.gameObject());
    Picture(Node("Icon", random.gameObject(), kCentre, {-130, 4}, {76, 76}).gameObject(), Art("ui/icon_random"));
    Headline(Node("Text", random.gameObject(), kCentre, {40, 8}, {300, 90}).gameObject(), "Random", 58, kGoldDeep);
}

// The locked-item view: the skin on a disc, its name, how to unlock it and how far along it is.
void BuildInfo(SkinPanel& panel, GameObject& sheet) {
    // Builds the view with empty texts and no icon. The pointers stored in the panel are what lets
    // it fill the view for the tapped skin; ItemUI asks for this through ShowInfoItem when the
    // skin is locked.
    auto& info = Stretched("InfoItemPopup", sheet);
    GameObject& view = info.gameObject();
    panel.infoItemPopup = &view;

    // Creation order is drawing order here: the glow of 620 lies behind the disc of 440 and shows
    // as a rim of 90 around it.
    Glow(view, "Glow", {0, 290}, 620, kGlow, 0.8f);
    auto& disc = Node("Disc", view, kCentre, {0, 290}, {440, 440});
    Disc(disc.gameObject(), 0xffffff, 1, 440);
    auto* ring = Picture(Node("Ring", disc.gameObject(), kCentre, {0, 0}, {440, 440}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(220, 14));
    ring->color = Color::Hex(kPinkPale);
    auto& frame = Node("IconFrame", disc.gameObject(), kCentre, {0, 0}, {400, 400});
    // A 400 unit icon shows at 320, inside the 440 disc.
    frame.transform().SetLocalScale({0.8f, 0.8f, 1});
    panel.icon = Picture(Node("Icon", frame.gameObject(), kCentre, {0, 0}, {400, 400}).gameObject(), nullptr);
    panel.icon->preserveAspect = true;
    Picture(Node("Padlock", disc.gameObject(), {1, 0}, {-56, 64}, {104, 118}).gameObject(), Art("ui/lock"));

    panel.itemNameTxt = Label(view, "Name", "", 72, kInk, kCentre, {0, -20}, {900, 100});
    panel.itemNameTxt->bold = true;
    panel.descriptionTxt = Label(view, "Description", "", 44, kInkSoft, kCentre, {0, -120}, {900, 70});

    ProgressBar progress = MakeProgressBar(view, "Progress", kCentre, {0, -230}, {780, 70}, 36);
    panel.processImg = progress.fill;
    panel.processTxt = progress.amount;

    // The button and the progress bar occupy the same strip, the bar from -195 to -265 and the
    // button from -175 to -325. Showing both would put the button over the bar, so the panel has
    // to choose one for each skin.
    panel.buyFromShopBtn =
        PillButton(view, "BuyFromShopBtn", "Get it in the store", PillColour::Green, kCentre, {0, -250}, {640, 150});
    Caption(view, "Back", "Tap × to go back", 34, kBottom, {0, 100}, {700, 50})->color = Color::Hex(kInkSoft);
    view.SetActive(false);
}

}  // namespace

// Creates the root and the panel, then the sheet, the tabs, the two views and the close button,
// and registers the panel last. Cells and pages are only handed over as templates.
void CollectionScreen::Build(ScreenContext& context) {
    auto& root = Stretched("SkinPanel", context.safeArea);
    GameObject& object = root.gameObject();
    auto* panel = object.AddComponent<SkinPanel>();
    panel->appear = PanelAppear::Fade;
    panel->cameraDrop = 4.6f;  // the cat stands in the strip between the top bar's place and the sheet
    panel->itemTemplate = CellTemplate();
    panel->tabTemplate = PageTemplate();
    panel->tabSelectedPoint = PagedView::DotTemplate();

    auto& sheet = Node("Sheet", object, kBottom, {0, kSheetHeight / 2 + 16}, {kSheetWidth, kSheetHeight});
    Picture(sheet.gameObject(), Art("ui/panel", {88, 88, 88, 88}), true);
    sheet.gameObject().AddComponent<PopOnEnable>()->fromScale = 0.92f;

    auto& tabs = Node("Tabs", sheet.gameObject(), kTop, {0, 0}, {kSheetWidth, 10});
    auto* group = tabs.gameObject().AddComponent<TabGroup>();
    // The tabs are 380 wide with centres at -200 and 200, so a gap of 20 stays between them.
    Tab(tabs.gameObject(), "CatTab", ItemType::PlayerSkin, "Cats", "cat_1", -200);
    Tab(tabs.gameObject(), "BlockTab", ItemType::TofuSkin, "Blocks", "tofu_0", 200);
    tabs.transform().SetAsFirstSibling();  // the tabs tuck under the sheet's rim

    BuildGrid(*panel, sheet.gameObject());
    BuildInfo(*panel, sheet.gameObject());
    // Has to follow BuildGrid, which sets pageItem; earlier, the group would not receive the
    // swiper.
    group->pageSwiper = panel->pageItem;
    panel->tabGroup = group;

    auto& close = Node("CloseBtn", sheet.gameObject(), kTopRight, {-24, 24}, {124, 124});
    Picture(close.gameObject(), Art("ui/close"), true);
    panel->closeBtn = MakeButton(close.gameObject());

    // The root is hidden when complete, and the "collection" entry of the screen table finds it
    // through skinPanel.
    object.SetActive(false);
    context.controller.skinPanel = panel;
}
