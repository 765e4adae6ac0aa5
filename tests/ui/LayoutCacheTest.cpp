// Rectangles, world matrices and the canvas's hit list are remembered between calls; every
// change that moves or resizes an interface object, or changes what is live, must show at once.
#include <functional>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceTweens.h"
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

}  // namespace
