/*
 * Checks the rectangles that canvas scaling, anchors, insets, transform moves, grids and fitted
 * lists produce, against numbers worked out by hand. World rectangles are in screen pixels with y
 * pointing up, given as the lower left corner and the size. Changes to anchors, pivots, sizes and
 * positions show in worldRect at once. After a change to the scaler, a group or a fitter, the
 * tests call UpdateLayout before they read rectangles.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InterfaceTweens.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectRect;
using ui_test::UiFixture;


// The expected scales rest on a reference size of 1080x1920. At 1080x2400 the ratios are 1 and
// 1.25; halfway between them in log space is the square root of 1.25, 1.1180, where a plain
// average would give 1.125. In the same way ratios of 2 and 1 give 1.4142 and not 1.5.
TEST(CanvasScalerTest, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        float width, height, match, scale;
    } cases[] = {
        {1080, 1920, 0, 1},         {540, 960, 0, 0.5f},       {540, 960, 1, 0.5f},
        {1440, 1920, 0, 1.3333f},   {1440, 1920, 1, 1},        {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f},     {1080, 2400, 0.5f, 1.1180f}, {2160, 1920, 0.5f, 1.4142f},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor({c.width, c.height}), c.scale, 1e-3f) << c.width << "x" << c.height << " match " << c.match;
    }
    // In this mode the screen size plays no part and scaleFactor comes back as it was set.
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({100, 100}), 2);
}

// A full-screen panel and a top bar of reference width: at 9:16 matching the width they span the
// screen; on a wider screen matching the height the bar keeps its design width, centred.
TEST_F(UiFixture, LayoutUnderScalerAtNineSixteenAndWider) {
    Canvas& canvas = MakeCanvas(540, 960, 0);
    auto& panel = RectTransform::Create("Panel", &canvas.gameObject());
    panel.Stretch();
    // The bar hangs from the middle of the top edge with its centre 100 units down. At scale 0.5
    // that is 50 pixels down and 100 pixels high, so it fills 860 to 960.
    auto& bar = Box("Bar", canvas.gameObject(), {0, -100}, {1080, 200}, {0.5f, 1});
    canvas.UpdateLayout();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    ExpectRect(panel.worldRect(), {0, 0, 540, 960}, "panel at 9:16");
    ExpectRect(bar.worldRect(), {0, 860, 540, 100}, "bar at 9:16");

    // Matching the height keeps the scale at 960 / 1920 = 0.5, while the width would have given
    // about 1.11. The bar stays 540 pixels wide and starts at (1200 - 540) / 2 = 330.
    ScreenMetrics::SetSize(1200, 960);
    canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    canvas.UpdateLayout();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    ExpectRect(panel.worldRect(), {0, 0, 1200, 960}, "panel wide");
    ExpectRect(bar.worldRect(), {330, 860, 540, 100}, "bar wide");
}

TEST_F(UiFixture, RectsFollowAnchorsPivotsAndParents) {
    Canvas& canvas = MakeCanvas(1000, 500, 0);
    canvas.GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    canvas.UpdateLayout();
    auto& parent = Box("Parent", canvas.gameObject(), {100, 50}, {400, 200});  // centred, world (400,200)-(800,400)
    struct Case {
        const char* name;
        // The size is the span between the anchors plus sizeDelta, and position runs from the
        // anchor to the pivot. For the top-right case the anchor is (800, 400), so the pivot, here
        // the child's own top-right corner, lands on (790, 380) and the lower left corner on (690,
        // 330). With insets the size is 400 - 20 by 200 - 40.
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect world;
    } cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {550, 275, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {690, 330, 100, 50}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {410, 220, 380, 160}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {400, 205, 400, 30}},
        {"left pivot", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {15, 0}, {60, 60}, {415, 270, 60, 60}},
    };
    for (const Case& c : cases) {
        auto& child = RectTransform::Create(c.name, &parent.gameObject());
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.position);
        ExpectRect(child.worldRect(), c.world, c.name);
        EXPECT_TRUE(child.ContainsScreenPoint(c.world.center())) << c.name;
        // One pixel left of the edge is already outside, so a rectangle too wide on that side
        // fails here.
        EXPECT_FALSE(child.ContainsScreenPoint({c.world.x - 1, c.world.y})) << c.name;
    }
}

TEST_F(UiFixture, OffsetsAndEdgeInsetsSetTheRightRect) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& parent = Box("Parent", canvas.gameObject(), {0, 0}, {400, 200});
    auto& child = RectTransform::Create("Child", &parent.gameObject());
    // An off-centre pivot shows that insets and offsets describe the edges and do not depend on
    // where the pivot lies.
    child.SetPivot({0.3f, 0.7f});
    // The insets come in the order left, bottom, right, top, which gives 400 - 10 - 30 = 360 by
    // 200 - 20 - 40 = 140. The upper offsets read negative because they point inwards from the
    // parent's top-right corner.
    child.Stretch(10, 20, 30, 40);
    ExpectRect(child.worldRect(), {340 + 10, 860 + 20, 360, 140}, "stretched");
    EXPECT_NEAR(child.offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(child.offsetMin().y, 20, 1e-3f);
    EXPECT_NEAR(child.offsetMax().x, -30, 1e-3f);
    EXPECT_NEAR(child.offsetMax().y, -40, 1e-3f);

    // Each call settles one axis and leaves the other alone, so the two together fix the whole
    // rectangle whatever the stretch before them had set.
    child.SetInsetAndSizeFromParentEdge(Edge::Right, 5, 50);
    child.SetInsetAndSizeFromParentEdge(Edge::Top, 15, 25);
    ExpectRect(child.worldRect(), {740 - 5 - 50, 1060 - 15 - 25, 50, 25}, "from right and top edges");
}

// Moving the Transform (a tween, a world-position move) moves the anchored position with it, and
// later layout changes keep the moved position.
TEST_F(UiFixture, TransformMovesCarryIntoTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& box = Box("Box", canvas.gameObject(), {10, 20}, {100, 100});
    // The box's centre starts at (550, 980), the canvas centre plus (10, 20). Moving it by (50,
    // 20) must turn the anchored position into (60, 40).
    box.transform().SetPosition({600, 1000, 0});
    EXPECT_NEAR(box.anchoredPosition().x, 60, 1e-3f);
    EXPECT_NEAR(box.anchoredPosition().y, 40, 1e-3f);
    // The resize and layout pass place the box anew from its anchored position; had the move not
    // been carried over, the centre would fall back to 550.
    box.SetSizeDelta({200, 200});
    canvas.UpdateLayout();
    EXPECT_NEAR(box.worldRect().center().x, 600, 1e-3f);

    Tweens::AnchorPosX(box, 160, 0.5f)->SetEase(Ease::Linear);
    Seconds(0.25f);
    // Halfway from 60 to 160 is 110. The tolerance is wide because time advances in whole frames
    // and may not stop exactly at the middle.
    EXPECT_NEAR(box.anchoredPosition().x, 110, 2);
    Seconds(0.5f);
    EXPECT_NEAR(box.anchoredPosition().x, 160, 1e-3f);
    EXPECT_NEAR(box.worldRect().center().x, 700, 1e-3f);
}

TEST_F(UiFixture, GridPlacesCellsFromItsStartCorner) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& gridRect = Box("Grid", canvas.gameObject(), {0, 0}, {400, 400});  // world (340,760)-(740,1160)
    auto* grid = gridRect.gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 5};
    // The padding runs left, right, top, bottom, so the first cell starts at (20, 30). Cell size
    // plus spacing makes the steps 110 across and 85 down.
    grid->padding = {20, 0, 30, 0};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<RectTransform*> cells;
    // The cells start at 10x10, so the 100x80 checked below can only come from the grid.
    for (int i = 0; i < 5; ++i) cells.push_back(&Box("Cell", gridRect.gameObject(), {0, 0}, {10, 10}));

    struct Case {
        GridCorner corner;
        Axis axis;
        // Starting from the right mirrors the order within the block of columns: the first cell
        // sits at 240, the third column, and not against the grid's right edge at 300. Filling by
        // columns still keeps to three, so five cells need two rows and go 2, 2, 1.
        Vec2 topLefts[5];  // relative to the grid's top-left, y down
    } cases[] = {
        {GridCorner::UpperLeft, Axis::Horizontal, {{20, 30}, {130, 30}, {240, 30}, {20, 115}, {130, 115}}},
        {GridCorner::UpperRight, Axis::Horizontal, {{240, 30}, {130, 30}, {20, 30}, {240, 115}, {130, 115}}},
        {GridCorner::UpperLeft, Axis::Vertical, {{20, 30}, {20, 115}, {130, 30}, {130, 115}, {240, 30}}},
    };
    for (const Case& c : cases) {
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        canvas.UpdateLayout();
        for (int i = 0; i < 5; ++i) {
            Rect world = cells[i]->worldRect();
            // Turns the world rectangle into the table's terms: 340 is the grid's left edge and
            // 1160 its top, and y is flipped to run downwards.
            EXPECT_NEAR(world.x - 340, c.topLefts[i].x, 0.01f) << "cell " << i;
            EXPECT_NEAR(1160 - world.yMax(), c.topLefts[i].y, 0.01f) << "cell " << i;
            EXPECT_NEAR(world.width, 100, 0.01f);
            EXPECT_NEAR(world.height, 80, 0.01f);
        }
    }
    // Flexible: as many columns as fit the width.
    grid->constraint = GridConstraint::Flexible;
    grid->startAxis = Axis::Horizontal;
    grid->startCorner = GridCorner::UpperLeft;
    // Less the left padding, 230 units remain: two columns need 210 and three would need 320. Five
    // cells then take three rows, which gives the preferred height below.
    gridRect.SetSizeDelta({250, 400});
    EXPECT_EQ(grid->ColumnCount(5), 2);
    EXPECT_EQ(grid->preferredSize().y, 30 + 3 * 80 + 2 * 5);
}

// A list whose content grows with its rows: the fitter sizes it, the layout stacks the rows.
TEST_F(UiFixture, VerticalListWithFitterGrowsWithRows) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& list = Box("List", canvas.gameObject(), {0, 0}, {500, 10}, {0.5f, 1});
    // With anchor and pivot both at the top, the list grows downwards and its top edge stays at
    // 1920 whatever height the fitter gives it.
    list.SetPivot({0.5f, 1});
    auto* layout = list.gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->padding = {0, 0, 20, 20};
    // Together these stretch the rows from 50 to the list's full 500; their height is left at 100.
    layout->childControlWidth = true;
    layout->childForceExpandWidth = true;
    auto* fitter = list.gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(&Box("Row", list.gameObject(), {0, 0}, {50, 100}));
    // A hidden row takes neither height nor spacing: three rows and two gaps count, 360 in all
    // with the padding.
    rows[2]->gameObject().SetActive(false);
    canvas.UpdateLayout();
    EXPECT_NEAR(list.rect().height, 20 + 3 * 100 + 2 * 10 + 20, 0.01f);
    float top = 1920;
    for (int i : {0, 1, 3}) {
        Rect world = rows[i]->worldRect();
        EXPECT_NEAR(world.width, 500, 0.01f) << "row " << i;
        // Row 3 moves up into the hidden row's slot, so the tops lie 20, 130 and 240 below the
        // list's top.
        EXPECT_NEAR(top - world.yMax(), 20 + (i == 3 ? 2 : i) * 110, 0.01f) << "row " << i;
    }
}
