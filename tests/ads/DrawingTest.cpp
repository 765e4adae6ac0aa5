/*
 * Renders real frames without a visible window and checks them by counting pixels near a given
 * colour or by comparing whole images. SetUp adds an offscreen renderer to the ad fixture, and
 * each test skips itself when none could be made. Frame draws the world and returns a captured
 * image, which Count then searches inside a rectangle. The tests cover the house network's banner
 * and full-screen ad, the debug overlay with its start button, and the text painter on both an
 * offscreen and a window renderer.
 */
#include <SDL.h>

#include <cstdlib>

#include "ads/AdsFixture.h"
#include "support/GlDrivers.h"
#include "engine/render/Graphics.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/ImGuiOverlay.h"
#include "platform/ads/AdPainter.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/HouseAdsNetwork.h"
#include "platform/ads/HouseNativeAdPlugin.h"

namespace {

class DrawingTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The last argument, 0, keeps a driver already set in the environment. The variable has to
        // be in place before SDL starts its video.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Screen::Reset();
        renderer = engine::SdlRenderer::Offscreen(engine::Screen::width(), engine::Screen::height(), &error);
    }
    void TearDown() override {
        renderer.reset();
        AdsFixture::TearDown();
    }
    // Pixels of the colour within a tolerance in the rectangle (top-left origin).
    int Count(const engine::RgbaImage& image, engine::Color color, int x0, int y0, int x1, int y1) {
        // The rectangle excludes x1 and y1 and must lie inside the image, as nothing clips it. For
        // a channel of 242, values from 231 to 253 count as near.
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
                auto near = [](std::uint8_t a, float b) { return std::abs(a - b * 255) < 12; };
                count += near(p[0], color.r) && near(p[1], color.g) && near(p[2], color.b);
            }
        }
        return count;
    }
    engine::RgbaImage Frame() {
        engine::Graphics graphics(*renderer);
        graphics.Draw(world);
        engine::RgbaImage image;
        EXPECT_TRUE(engine::Screen::Capture(*renderer, image));
        // TOFU_ADS_PNG=prefix keeps the frames for a look: prefix1.png, prefix2.png…
        if (const char* prefix = std::getenv("TOFU_ADS_PNG")) {
            engine::Screen::SavePng(image, std::string(prefix) + std::to_string(++frames) + ".png");
        }
        return image;
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
    std::string error;
    int frames = 0;
};

}  // namespace

TEST_F(DrawingTest, AFullScreenTestAdIsMarkedAndTheBannerSitsAtTheBottom) {
    if (!renderer) GTEST_SKIP() << "no offscreen renderer: " << error;
    platform::HouseAdsSettings settings;
    settings.loadLatency = 0.1f;
    settings.initializeDelay = 0.1f;
    platform::HouseAdsNetwork network(settings);
    network.InitializeSdk();
    Seconds(0.2f);
    network.CreateBanner("banner", platform::BannerPosition::BottomCenter);
    network.LoadAd(platform::AdFormat::Interstitial, "unit");
    Seconds(0.2f);
    network.ShowBanner("banner");

    const engine::Color warning = engine::Color::Hex(0xf2b134);
    int width = engine::Screen::width();
    int height = engine::Screen::height();
    engine::RgbaImage before = Frame();
    int bannerTop = height - static_cast<int>(platform::HouseAdsNetwork::BannerHeight());
    // More than ten full rows' worth of the banner's background colour must be there. The upper
    // half has to be free of the warning colour before the ad, so that finding it later means the
    // ad drew it.
    EXPECT_GT(Count(before, engine::Color::Hex(0xfdf6e3), 0, bannerTop, width, height), width * 10) << "the banner";
    EXPECT_EQ(Count(before, warning, 0, 0, width, height / 2), 0);

    network.ShowAd(platform::AdFormat::Interstitial, "unit");
    Frames(1);
    engine::RgbaImage during = Frame();
    // The card's top stripe carries the "TEST AD" marking in the warning colour.
    int stripeTop = static_cast<int>(height * 0.16f);
    // With a height of 1000 the rows searched are 160 to 199.
    EXPECT_GT(Count(during, warning, 0, stripeTop, width, stripeTop + 40), width * 10);
}

TEST_F(DrawingTest, TheOverlayDrawsOnATestDevice) {
    if (!renderer) GTEST_SKIP() << "no offscreen renderer: " << error;
    {
        engine::BuildScope scope;
        engine::GameObject::Create("ImGui")->AddComponent<engine::ui::ImGuiOverlay>();
    }
    StartAds("{}", R"(["device-0001"])");
    Frames(2);
    engine::RgbaImage image = Frame();
    EXPECT_GT(Count(image, engine::Color::White(), 10, 10, 400, 300), 100) << "white label text";

    // Press and release "Kova Initialize SDK", drawn at about (270, 527) from the top-left.
    engine::Vec2 button{270, static_cast<float>(engine::Screen::height() - 527)};
    // Immediate-mode widgets see input when they are drawn, so the move, the press and the release
    // each get a step and a drawn frame. The y above is flipped because input counts from the
    // bottom: on a screen 960 high, 527 from the top is 433.
    world.input().FeedPointerMove(button);
    Frames(1);
    Frame();
    world.input().FeedPointerDown(button);
    Frames(1);
    Frame();
    world.input().FeedPointerUp(button);
    Frames(1);
    Frame();
    EXPECT_EQ(network->initializeCalls, 1) << "the initialise button was pressed";

    // Taken off the list, the device gets no overlay: the area that held label text has no white
    // left.
    nimbo->remoteConfigs["TestDevices"] = "[]";
    Frames(2);
    image = Frame();
    EXPECT_EQ(Count(image, engine::Color::White(), 10, 10, 400, 300), 0);
}

// An opaque line goes as one quad per block of lit dots: it must paint exactly the pixels the dots
// paint one by one (a hair under full alpha, which still paints them opaque, draws them one by
// one), offscreen and in a GL window, at whole and fractional dot sizes.
TEST_F(DrawingTest, AnOpaqueLinePaintsThePixelsOfItsDots) {
    if (!renderer) GTEST_SKIP() << "no offscreen renderer: " << error;
    KeepGlDriversMapped();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("dots", 0, 0, engine::Screen::width(), engine::Screen::height(),
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    ASSERT_TRUE(window) << SDL_GetError();
    std::unique_ptr<engine::SdlRenderer> gl = engine::SdlRenderer::ForWindow(window, false, &error);
    ASSERT_TRUE(gl) << error;
    for (engine::SdlRenderer* target : {renderer.get(), gl.get()}) {
        SCOPED_TRACE(target == gl.get() ? "window" : "offscreen");
        for (float scale : {1.f, 2.f, 2.35f, 3.7f}) {
            engine::RgbaImage image[2];
            // Round 0 draws at full alpha in blocks, round 1 at 0.999 dot by dot; the two images
            // must match byte for byte.
            for (int dotByDot = 0; dotByDot < 2; ++dotByDot) {
                if (target == gl.get()) target->Invalidate();
                target->Clear(engine::Color::Hex(0xfdf6e3));
                platform::AdPainter painter(*target);
                engine::Color ink = engine::Color::Hex(0x1f2a36, dotByDot ? 0.999f : 1.f);
                painter.Text("TEST AD - HOUSE BANNER 0123456789", 3.3f, 10.6f, scale, ink);
                painter.Text("MW?*$+", 7.1f, 120.2f, scale * 1.6f, ink);
                // Captured before Present, after which the contents of the back buffer are no
                // longer defined.
                ASSERT_TRUE(engine::Screen::Capture(*target, image[dotByDot]));
                target->Present();
            }
            EXPECT_TRUE(image[0].pixels == image[1].pixels) << "scale " << scale;
            // Two blank images would be equal too, so enough ink must be found.
            EXPECT_GT(Count(image[0], engine::Color::Hex(0x1f2a36), 0, 0, image[0].width, image[0].height), 500);
        }
    }
    // The renderer draws into the window and has to go first.
    gl.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
