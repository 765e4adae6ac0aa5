#include <cstdlib>

#include "ads/AdsFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/ImGuiOverlay.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/HouseAdsNetwork.h"
#include "platform/ads/HouseNativeAdPlugin.h"

namespace {

class DrawingTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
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
    EXPECT_GT(Count(before, engine::Color::Hex(0xfdf6e3), 0, bannerTop, width, height), width * 10) << "the banner";
    EXPECT_EQ(Count(before, warning, 0, 0, width, height / 2), 0);

    network.ShowAd(platform::AdFormat::Interstitial, "unit");
    Frames(1);
    engine::RgbaImage during = Frame();
    // The card's top stripe carries the "TEST AD" marking in the warning colour.
    int stripeTop = static_cast<int>(height * 0.16f);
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

    nimbo->remoteConfigs["TestDevices"] = "[]";
    Frames(2);
    image = Frame();
    EXPECT_EQ(Count(image, engine::Color::White(), 10, 10, 400, 300), 0);
}
