/*
 * Drives HeadlessRunner over the fixture's world and checks the frames, simulated time, exit code
 * and screenshot file it reports. Each test fills a HeadlessOptions, runs it and then looks at the
 * result or at the static state the run leaves behind. The picture test works from a known motion:
 * the sprite starts at a set place, moves with game time, and the PNG is read back to see where it
 * stood.
 */
#include "support/TempFolder.h"
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "app/frontend/HeadlessRunner.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"

namespace frontend {
namespace {

using namespace engine;

// Moves right one unit per second of game time, so the screenshot shows which frame was drawn.
class Walker : public Component {
public:
    void Update() override { transform().SetPosition(transform().position() + Vec3{Time::deltaTime(), 0, 0}); }
};

class HeadlessRunnerTest : public RenderFixture {
protected:
    std::string shot = TestTempPath("tofu_render_headless_shot").string() + ".png";
    void TearDown() override {
        // Removing a file that does not exist is no error here, so tests that write no screenshot
        // pass through as well.
        std::filesystem::remove(shot);
        RenderFixture::TearDown();
    }
};

TEST_F(HeadlessRunnerTest, ScreenshotIsThePngOfTheFrameAtThatTime) {
    auto* sprite = GameObject::Create("Walker")->AddComponent<SpriteRenderer>();
    sprite->sprite = SpriteCache::Shared().Get(Fixture("halves.svg"));
    sprite->transform().SetPosition({-1, 0, 0});
    sprite->gameObject().AddComponent<Walker>();

    HeadlessOptions options;
    // Ten steps of 0.05 s reach the 0.5 s mark, which is where the expected 10 frames come from.
    // The sprite moves from x = -1 to x = -0.5 in that time.
    options.dt = 0.05f;
    options.width = W;
    options.height = H;
    options.screenshotPath = shot;
    options.screenshotAt = 0.5;
    HeadlessResult result = HeadlessRunner::Run(world, options);
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_TRUE(result.screenshotWritten);
    EXPECT_EQ(result.frames, 10);  // no bound given: it stops after the screenshot

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie as R, G, B, A on every platform, so the lambda below can index
    // them directly whatever format the PNG loaded as.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(image->w, W);
    ASSERT_EQ(image->h, H);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch, not by width * 4, because SDL may pad them.
        const auto* p = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    // After 0.5 s the sprite's centre is at x = -0.5: covering pixels 0..100, red on the left.
    EXPECT_RGB_NEAR(pixel(25, 200), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(pixel(75, 200), 0, 255, 0, 2);
    // This point is right of the sprite's edge at pixel 100, so the camera's background shows.
    EXPECT_RGB_NEAR(pixel(150, 200), 0, 0, 128, 2);
    SDL_FreeSurface(image);
}

TEST_F(HeadlessRunnerTest, WithoutAScreenshotNothingIsRasterized) {
    GameObject::Create("Sprite")->AddComponent<SpriteRenderer>()->sprite = SpriteCache::Shared().Get(Fixture("tofu.svg"));
    // The shared cache's counter runs on across tests, so only the difference from this value
    // means anything.
    long long before = SpriteCache::Shared().rasterizations();
    HeadlessOptions options;
    options.maxSeconds = 1;
    HeadlessResult result = HeadlessRunner::Run(world, options);
    EXPECT_EQ(result.frames, 60);
    // The time is close to 1, not equal to it, because it is built from 60 fractional steps.
    EXPECT_NEAR(result.seconds, 1, 1e-4);
    EXPECT_EQ(SpriteCache::Shared().rasterizations(), before);
}

TEST_F(HeadlessRunnerTest, ARunThatEndsBeforeTheScreenshotFails) {
    HeadlessOptions options;
    options.maxSeconds = 0.2;
    options.screenshotPath = shot;
    options.screenshotAt = 5;
    HeadlessResult result = HeadlessRunner::Run(world, options);
    // The run ends at 0.2 s, long before 5 s, so the requested picture never comes due; that
    // counts as failure and leaves no file.
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace frontend

#include "engine/ui/ScreenMetrics.h"

namespace frontend {
namespace {

TEST_F(HeadlessRunnerTest, TheInterfaceSeesTheScreenAndTheSimulatedNotch) {
    HeadlessOptions options;
    options.width = 540;
    options.height = 960;
    options.safeArea = {.top = 60};
    options.maxSeconds = 0.1;
    HeadlessRunner::Run(world, options);
    EXPECT_EQ(ui::ScreenMetrics::width(), 540);
    EXPECT_EQ(ui::ScreenMetrics::height(), 960);
    // The notch takes 60 from the top: 960 - 60 = 900. The rectangle still starts at y = 0, so y
    // counts from the bottom.
    EXPECT_EQ(ui::ScreenMetrics::safeArea(), (ui::Rect{0, 0, 540, 900}));
    // Both hold static state that would otherwise carry the 540x960 size on past this test.
    ui::ScreenMetrics::Reset();
    Screen::Reset();
}

}  // namespace
}  // namespace frontend
