// Rectangles, world matrices and the canvas's hit list are remembered between calls; every
// change that moves or resizes an interface object, or changes what is live, must show at once.
#include <functional>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceTweens.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectRect;
using ui_test::UiFixture;

namespace {

// Each case: a canvas of 1000x500 pixels, one pixel a unit; a 400x200 box in the middle (world
// 300,150 - 700,350), a stretched middle object in it and a stretched image in that, two levels
// below the box.
class LayoutCacheTest : public UiFixture {
protected:
    // A fresh canvas and boxes (earlier ones stay, under their own canvases).
    void Build() {
        canvas = &MakeCanvas(1000, 500);
        canvas->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
        canvas->UpdateLayout();
        box = &Box("Box", canvas->gameObject(), {0, 0}, {400, 200});
        middle = &RectTransform::Create("Middle", &box->gameObject());
        middle->Stretch();
        leaf = &RectTransform::Create("Leaf", &middle->gameObject());
        leaf->Stretch();
        image = leaf->gameObject().AddComponent<Image>();
        other = &Box("Other", canvas->gameObject(), {300, 0}, {100, 100});  // world 750,200 - 850,300
    }

    // Fills every cache: the rectangle, the world corners and the hit list.
    void Prime() {
        ExpectRect(leaf->worldRect(), {300, 150, 400, 200}, "before the change");
        ASSERT_EQ(canvas->Raycast({500, 250}), image);
    }

    Canvas* canvas = nullptr;
    RectTransform* box = nullptr;
    RectTransform* middle = nullptr;
    RectTransform* leaf = nullptr;
    RectTransform* other = nullptr;
    Image* image = nullptr;
};

TEST_F(LayoutCacheTest, RectsMatricesAndHitsFollowEveryChangeAbove) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Rect world;  // the leaf's world rectangle afterwards
    } cases[] = {
        {"box size", [this] { box->SetSizeDelta({200, 100}); }, {400, 200, 200, 100}},
        {"box anchors", [this] { box->SetAnchors({0, 0}, {0, 0}); }, {-200, -100, 400, 200}},
        {"box pivot", [this] { box->SetPivot({0, 0}); }, {500, 250, 400, 200}},
        {"middle insets", [this] { middle->Stretch(10, 20, 30, 40); }, {310, 170, 360, 140}},
        {"middle edge inset",
         [this] { middle->SetInsetAndSizeFromParentEdge(Edge::Left, 50, 100); },
         {350, 150, 100, 200}},
        {"reparented", [this] { middle->transform().SetParent(&other->transform(), false); },
         {750, 200, 100, 100}},
        {"box moved by its transform", [this] { box->transform().SetPosition({600, 300, 0}); },
         {400, 200, 400, 200}},
        {"box scaled", [this] { box->transform().SetLocalScale({0.5f, 0.5f, 1}); },
         {400, 200, 200, 100}},
        {"box tweened",
         [this] {
             Tweens::AnchorPosX(*box, 100, 0.5f)->SetEase(Ease::Linear);
             Seconds(1);
         },
         {400, 150, 400, 200}},
        {"screen resized",
         [this] {
             ScreenMetrics::SetSize(600, 300);
             canvas->UpdateLayout();
         },
         {100, 50, 400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        Prime();
        c.change();
        ExpectRect(leaf->worldRect(), c.world, c.name);
        EXPECT_NEAR(leaf->rect().width, c.world.width / box->transform().localScale().x, 0.01f);
        EXPECT_EQ(canvas->Raycast(c.world.center()), image) << "inside";
        EXPECT_EQ(canvas->Raycast({c.world.x - 2, c.world.center().y}), nullptr) << "left of it";
        canvas->UpdateLayout();  // a full layout pass keeps the same answer
        ExpectRect(leaf->worldRect(), c.world, c.name);
    }
}

// Sibling order, activation, added components and the hit flags all decide the topmost hit.
TEST_F(LayoutCacheTest, HitListFollowsOrderActivationAndFlags) {
    Build();
    Image* front = other->gameObject().AddComponent<Image>();
    other->SetAnchoredPosition({0, 0});  // over the leaf, and later in order: on top
    Vec2 point{500, 250};
    ASSERT_EQ(canvas->Raycast(point), front);

    struct Step {
        const char* name;
        std::function<void()> change;
        Graphic* expected;
    } steps[] = {
        {"front deactivated", [&] { other->gameObject().SetActive(false); }, image},
        {"front active again", [&] { other->gameObject().SetActive(true); }, front},
        {"front takes no hits", [&] { front->raycastTarget = false; }, image},
        {"front takes hits again", [&] { front->raycastTarget = true; }, front},
        {"front disabled", [&] { front->SetEnabled(false); }, image},
        {"front enabled", [&] { front->SetEnabled(true); }, front},
        {"front moved first in order", [&] { other->transform().SetAsFirstSibling(); }, image},
        {"box hidden", [&] { box->gameObject().SetActive(false); }, front},
        {"box back, front last again",
         [&] {
             box->gameObject().SetActive(true);
             other->transform().SetAsLastSibling();
         },
         front},
        {"group lets hits through",
         [&] { other->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, image},
        {"leaf destroyed", [&] { Destroy(&leaf->gameObject()); }, nullptr},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(canvas->Raycast(point), step.expected) << step.name;
    }
}

// The canvas keeps the nodes its layout pass visits; rows made, shown, hidden, moved in or out,
// destroyed, and fitters added or taken away must all be laid out at the next pass.
TEST_F(LayoutCacheTest, TheLayoutPassFollowsEveryNodeAddedOrTakenAway) {
    Build();
    auto& list = Box("List", canvas->gameObject(), {0, 250}, {300, 10});
    list.SetPivot({0.5f, 1});
    auto* layout = list.gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    auto* fitter = list.gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(&Box("Row", list.gameObject(), {0, 0}, {50, 40}));
    rows[2]->gameObject().SetActive(false);
    canvas->UpdateLayout();
    ASSERT_NEAR(list.rect().height, 2 * 40 + 10, 0.01f);

    RectTransform* grown = nullptr;  // a row that fits its own content
    struct Step {
        const char* name;
        std::function<void()> change;
        float height;            // the list's afterwards
        RectTransform* row;      // a row that must sit at the list's bottom
    } steps[] = {
        {"a hidden row shown", [&] { rows[2]->gameObject().SetActive(true); }, 3 * 40 + 2 * 10, rows[2]},
        {"a row made", [&] { rows.push_back(&Box("New", list.gameObject(), {0, 0}, {50, 40})); }, 4 * 40 + 3 * 10,
         nullptr},
        {"a row moved out", [&] { rows[1]->transform().SetParent(&other->transform(), false); }, 3 * 40 + 2 * 10,
         nullptr},
        {"a row destroyed", [&] { Destroy(&rows[0]->gameObject()); }, 2 * 40 + 10, nullptr},
        {"a row moved in",
         [&] {
             rows[1]->transform().SetParent(&list.transform(), false);
             rows[1]->transform().SetAsLastSibling();
         },
         3 * 40 + 2 * 10, nullptr},
        {"a fitter added below",
         [&] {
             grown = rows[1];
             auto* inner = grown->gameObject().AddComponent<VerticalLayoutGroup>();
             inner->padding = {0, 0, 5, 5};
             grown->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
             Box("Content", grown->gameObject(), {0, 0}, {20, 90});
         },
         2 * 40 + 100 + 2 * 10, nullptr},
        {"the list's fitter destroyed, a row made", [&] {
             Destroy(fitter);
             Frames(1);  // gone at the frame's end
             rows.push_back(&Box("Late", list.gameObject(), {0, 0}, {50, 40}));
         },
         2 * 40 + 100 + 2 * 10, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        canvas->UpdateLayout();
        EXPECT_NEAR(list.rect().height, step.height, 0.01f);
        // The rows stack from the list's top, in order, each below the last.
        Rect listWorld = list.worldRect();
        float top = listWorld.yMax();
        RectTransform* last = nullptr;
        for (Transform* child : list.transform().children()) {
            GameObject& object = child->gameObject();
            if (!object.activeSelf() || object.IsDestroying()) continue;
            auto* row = object.GetComponent<RectTransform>();
            Rect world = row->worldRect();
            EXPECT_NEAR(world.yMax(), top, 0.01f) << object.name;
            top = world.y - 10;
            last = row;
        }
        if (step.row) {
            EXPECT_EQ(last, step.row);
        }
        if (grown) {
            EXPECT_NEAR(grown->rect().height, 100, 0.01f);
        }
        Frames(1);  // destroyed objects go
    }
}

}  // namespace
