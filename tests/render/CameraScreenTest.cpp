#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "app/frontend/Letterbox.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using CameraTest = RenderFixture;

TEST_F(CameraTest, WorldToScreenMapsThroughPositionAndSize) {
    struct Case {
        Vec3 cameraAt;
        float size;
        Vec3 world;
        Vec2 screen;  // pixels, origin bottom-left, on the 200x400 screen
    };
    const Case cases[] = {
        {{0, 0, 0}, 2, {0, 0, 0}, {100, 200}},    // the camera's position is the middle
        {{0, 0, 0}, 2, {1, 2, 0}, {200, 400}},    // the top-right corner: 2 units up is the top
        {{0, 0, 0}, 2, {-1, -2, 0}, {0, 0}},
        {{3, -1, -10}, 2, {3, 0, 0}, {100, 300}}, // moved camera; z plays no part
        {{0, 0, 0}, 4, {1, 2, 0}, {150, 300}},    // twice the size: half the pixels per unit
    };
    for (const Case& c : cases) {
        camera->transform().SetPosition(c.cameraAt);
        camera->orthographicSize = c.size;
        Vec2 screen = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        Vec3 back = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
    camera->orthographicSize = 2;
    EXPECT_FLOAT_EQ(camera->orthographicWidth(), 2 * 200.f / 400.f);
}

TEST_F(CameraTest, SizeTweensAndTheTweenDiesWithTheCamera) {
    camera->TweenOrthographicSize(6, 1)->SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(camera->orthographicSize, 4, 0.1f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6);

    camera->TweenOrthographicSize(1, 1);
    Destroy(&camera->gameObject());
    Frames(3);  // would touch a freed camera if the tween outlived it
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainCameraIsTheActiveOneWithTheLowestDepth) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    other->depth = -1;
    EXPECT_EQ(Camera::main(), other);
    other->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
}

TEST(Screen, SafeAreaSimulationTakesInsetsFromTheEdges) {
    Screen::Reset();
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1080, 1920}));
    // A notch on top and a home bar at the bottom; origin bottom-left.
    Screen::SetSafeAreaInsets({.top = 132, .bottom = 68});
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 68, 1080, 1920 - 132 - 68}));
    Screen::SetSafeAreaInsets({.top = 0, .bottom = 0, .left = 40, .right = 60});
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{40, 0, 980, 1920}));
    // Insets larger than the screen leave an empty area, never a negative one.
    Screen::SetSafeAreaInsets({.top = 5000, .bottom = 100});
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 100, 1080, 0}));
    Screen::Reset();
}

TEST(Screen, PixelScaleFollowsTheHeight) {
    Screen::Reset();
    EXPECT_FLOAT_EQ(Screen::pixelScale(), 0.5f);  // 960 of 1920
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(Screen::pixelScale(), 1.f);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    Screen::Reset();
}

TEST(Letterbox, FitsThePlayAreaInAnyShape) {
    struct Case {
        int width, height;
        RectInt play;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exactly 9:16
        {430, 932, {0, 0, 430, 932}},      // a tall phone fills the window
        {900, 2100, {0, 0, 900, 2100}},    // exactly 9:21
        {720, 960, {0, 0, 720, 960}},      // exactly 3:4
        {1920, 1080, {555, 0, 810, 1080}}, // landscape: bars left and right of a 3:4 area
        {600, 2000, {0, 300, 600, 1400}},  // taller than 9:21: bars top and bottom
        {1000, 960, {140, 0, 720, 960}},
    };
    for (const Case& c : cases) {
        RectInt play = frontend::Letterbox::Fit(c.width, c.height);
        EXPECT_EQ(play.x, c.play.x) << c.width << "x" << c.height;
        EXPECT_EQ(play.y, c.play.y) << c.width << "x" << c.height;
        EXPECT_EQ(play.width, c.play.width) << c.width << "x" << c.height;
        EXPECT_EQ(play.height, c.play.height) << c.width << "x" << c.height;
    }
}

TEST(Letterbox, PointerPositionsLandInPlayAreaPixelsFromTheBottomLeft) {
    RectInt play = frontend::Letterbox::Fit(1000, 960);  // {140, 0, 720, 960}
    struct Case {
        Vec2 drawable;
        Vec2 expected;
    };
    const Case cases[] = {
        {{140, 960}, {0, 0}},      // the play area's bottom-left corner
        {{860, 0}, {720, 960}},    // its top-right corner
        {{500, 480}, {360, 480}},  // the middle
        {{100, 100}, {0, 860}},    // on the left bar: pulled to the left edge
        {{990, 900}, {720, 60}},   // on the right bar
    };
    for (const Case& c : cases) {
        Vec2 mapped = frontend::Letterbox::ToPlayArea(c.drawable, play);
        EXPECT_FLOAT_EQ(mapped.x, c.expected.x);
        EXPECT_FLOAT_EQ(mapped.y, c.expected.y);
    }
}

}  // namespace
}  // namespace engine

TEST(ScreenTest, ShrinkAveragesEachBlock) {
    using engine::RgbaImage;
    using engine::Screen;
    RgbaImage image;
    image.width = 4;
    image.height = 2;
    image.pixels.assign(4 * 2 * 4, 0);
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t a) {
        std::uint8_t* p = &image.pixels[(y * 4 + x) * 4];
        p[0] = r;
        p[3] = a;
    };
    set(0, 0, 255, 255);  // the left block: one red of four
    set(2, 0, 100, 255);  // the right block: all four equal
    set(3, 0, 100, 255);
    set(2, 1, 100, 255);
    set(3, 1, 100, 255);
    RgbaImage small = Screen::Shrink(image, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.at(0, 0)[0], 64);
    EXPECT_EQ(small.at(0, 0)[3], 64);
    EXPECT_EQ(small.at(1, 0)[0], 100);
    EXPECT_EQ(small.at(1, 0)[3], 255);
    EXPECT_EQ(Screen::Shrink(image, 1).width, 4) << "factor 1 leaves it as it is";
}
