#include <gtest/gtest.h>

#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMetrics.h"
#include "skeleton/ComponentTestSupport.h"

using namespace engine;

namespace {

struct LitBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

LitBox FindLit(const RgbaImage& image) {
    LitBox box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            if (p[0] + p[1] + p[2] <= 24) continue;
            box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x), std::max(box.maxY, y), box.count + 1};
        }
    }
    return box;
}

// A 1080x1920 design canvas on the 540x960 screen: half a pixel per canvas unit.
class SkeletonGraphicTest : public SkeletonComponentFixture {
protected:
    void SetUp() override {
        SkeletonComponentFixture::SetUp();
        ui::ScreenMetrics::Reset();
        ui::ScreenMetrics::SetSize(W, H);
        canvasObject = &ui::RectTransform::Create("Canvas", nullptr).gameObject();
        canvasObject->AddComponent<ui::Canvas>();
        canvasObject->AddComponent<ui::CanvasScaler>();
    }
    void TearDown() override {
        ui::ScreenMetrics::Reset();
        SkeletonComponentFixture::TearDown();
    }

    // A rectangle of `size` canvas units whose pivot sits at `position` from the canvas centre.
    SkeletonGraphic* AddGraphic(GameObject& parent, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        auto& rect = ui::RectTransform::Create("Cat", &parent);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        auto* graphic = rect.gameObject().AddComponent<SkeletonGraphic>();
        EXPECT_TRUE(graphic->SetSkeleton("skeletons/cat"));
        return graphic;
    }

    GameObject* canvasObject = nullptr;
};

TEST_F(SkeletonGraphicTest, FitsTheSetupPoseIntoItsRectangle) {
    // 400x600 units at the canvas centre: pixels 170..370 across, 330..630 down.
    AddGraphic(*canvasObject, {0, 0}, {400, 600});
    auto renderer = Offscreen();
    const LitBox lit = FindLit(Frame(*renderer));
    ASSERT_GT(lit.count, 10000);
    EXPECT_GE(lit.minX, 169);
    EXPECT_LE(lit.maxX, 371);
    EXPECT_GE(lit.minY, 329);
    EXPECT_LE(lit.maxY, 631);
    // The cat is taller than wide but not twice: the width limits, the height is centred.
    EXPECT_GT(lit.maxX - lit.minX, 185);
    EXPECT_NEAR((lit.minY + lit.maxY) / 2.f, 480, 6);
}

TEST_F(SkeletonGraphicTest, FixedScaleStandsTheSkeletonOnThePivot) {
    // One canvas unit per skeleton unit: the cat is about 200 canvas units, 100 pixels, tall (ear
    // tips included); its feet on the pivot 200 units (100 pixels) below the centre.
    SkeletonGraphic* cat = AddGraphic(*canvasObject, {0, -200}, {100, 100}, {0.5f, 0});
    cat->scale = 1;
    auto renderer = Offscreen();
    const LitBox lit = FindLit(Frame(*renderer));
    EXPECT_NEAR(lit.maxY, 580, 2);
    EXPECT_NEAR(lit.maxY - lit.minY, 100, 6);
    EXPECT_NEAR((lit.minX + lit.maxX) / 2.f, 270, 6);
}

TEST_F(SkeletonGraphicTest, CanvasGroupAlphaAndInactiveObjects) {
    auto& group = ui::RectTransform::Create("Group", canvasObject);
    group.Stretch();
    SkeletonGraphic* cat = AddGraphic(group.gameObject(), {0, 0}, {400, 600});
    auto renderer = Offscreen();
    const RgbaImage full = Frame(*renderer);
    auto* fade = group.gameObject().AddComponent<ui::CanvasGroup>();
    fade->alpha = 0.5f;
    const RgbaImage half = Frame(*renderer);
    // The belly, solid in the full frame, fades towards the black behind. Parts are faded one by
    // one, so where they overlap the fade is less than half.
    const int x = 270, y = 560;
    ASSERT_GT(full.at(x, y)[0], 150);
    EXPECT_LT(half.at(x, y)[0], full.at(x, y)[0] * 0.85f);
    EXPECT_GT(half.at(x, y)[0], full.at(x, y)[0] * 0.4f);
    fade->alpha = 0;
    EXPECT_EQ(FindLit(Frame(*renderer)).count, 0);

    fade->alpha = 1;
    cat->gameObject().SetActive(false);
    EXPECT_EQ(FindLit(Frame(*renderer)).count, 0);
    cat->gameObject().SetActive(true);
    cat->color.a = 0;
    EXPECT_EQ(FindLit(Frame(*renderer)).count, 0);
}

TEST_F(SkeletonGraphicTest, PlaysOnRealTimeWhileTheGameIsPaused) {
    SkeletonGraphic* cat = AddGraphic(*canvasObject, {0, 0}, {400, 600});
    cat->unscaledTime = true;
    std::vector<std::string> heard;
    cat->AddCompleteListener([&](const TrackEntry& entry) { heard.push_back(entry.name); });
    ASSERT_TRUE(cat->SetAnimationClean("start_idle", true));
    Time::SetTimeScale(0);
    Seconds(2.5f);
    Time::SetTimeScale(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"start_idle", "start_idle"}));
}

TEST_F(SkeletonGraphicTest, InterfacePreview) {
    camera->backgroundColor = Color::Hex(0xfbe7d3);
    const char* skins[] = {"cat_1", "cat_9", "cat_20", "cat_31", "cat_36", "cat_40"};
    for (int i = 0; i < 6; ++i) {
        SkeletonGraphic* cat = AddGraphic(*canvasObject, {-330.f + 330 * (i % 3), 500.f - 450 * (i / 3)}, {280, 380});
        cat->SetSkin(skins[i]);
        cat->SetAnimation(i % 2 ? "run" : "main", true);
    }
    auto& faded = ui::RectTransform::Create("Faded", canvasObject);
    faded.Stretch();
    faded.gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0.4f;
    AddGraphic(faded.gameObject(), {-250, -450}, {300, 300})->SetAnimation("jump", true);
    auto& machine = ui::RectTransform::Create("Machine", canvasObject);
    machine.SetSizeDelta({420, 420});
    machine.SetAnchoredPosition({220, -500});
    auto* store = machine.gameObject().AddComponent<SkeletonGraphic>();
    ASSERT_TRUE(store->SetSkeleton("skeletons/trading_machine"));
    store->SetAnimation("idle", true);
    Seconds(0.25f);
    auto renderer = Offscreen();
    const RgbaImage image = Frame(*renderer);
    EXPECT_TRUE(Screen::SavePng(image, PreviewDirectory() + "/components_interface.png"));
}

}  // namespace
