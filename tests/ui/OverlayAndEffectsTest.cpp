/*
 * Checks three extras of the interface: a debug overlay that draws on request, particles that run
 * while the game is paused, and tweens on interface properties. The overlay is drawn by hand into
 * a renderer that records draw calls and counts textures, while particles and tweens advance
 * through the fixture's Frames and Seconds.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImGuiOverlay.h"
#include "engine/ui/InterfaceTweens.h"
#include "engine/ui/UIParticles.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

TEST_F(UiFixture, ImGuiDrawsOnlyInFramesThatAskedForIt) {
    auto* overlay = GameObject::Create("Debug")->AddComponent<ImGuiOverlay>();
    ui_test::RecordingRenderer renderer(540, 960);
    overlay->DrawOverlay(renderer);
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(renderer.texturesCreated, 0) << "nothing is prepared before the first request";

    int built = 0;
    auto window = [&] {
        ++built;
        ImGui::Begin("Ads test");
        // Text takes a printf-style format, so the doubled percent sign shows as one.
        ImGui::Text("fill rate 100%%");
        ImGui::End();
    };
    // A new window measures itself in its first frame and shows from the second.
    ASSERT_TRUE(ImGuiOverlay::RequestPass(window));
    overlay->DrawOverlay(renderer);
    ASSERT_TRUE(ImGuiOverlay::RequestPass(window));
    overlay->DrawOverlay(renderer);
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(renderer.calls.empty());
    EXPECT_EQ(renderer.texturesCreated, 1) << "the font atlas";
    // Emptied so that the last check sees the third draw alone.
    renderer.calls.clear();
    overlay->DrawOverlay(renderer);
    EXPECT_TRUE(renderer.calls.empty()) << "the request was for one frame";
}

TEST_F(UiFixture, ParticlesBurstAndDieOnTheirOwnClock) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto* particles = RectTransform::Create("Sparkles", &canvas.gameObject()).gameObject().AddComponent<UIParticles>();
    particles->burstCount = 30;
    // Each particle lives between half a second and one second, so 1.1 seconds outlasts the whole
    // burst.
    particles->lifetime = {0.5f, 1};
    Frames(1);
    particles->Play();
    EXPECT_EQ(particles->particleCount(), 30u);
    // Without loop, playing is over as soon as the burst is out, even though its particles are
    // still alive.
    EXPECT_FALSE(particles->isPlaying());
    world.time().timeScale = 0;  // the game is paused; interface effects go on
    Seconds(1.1f);
    EXPECT_EQ(particles->particleCount(), 0u);

    particles->loop = true;
    particles->burstCount = 0;
    particles->rate = 30;
    particles->Play();
    Seconds(1);
    // About 30 particles are born in this second and the older ones have already died. With lives
    // averaging 0.75 seconds some 22 remain, and the wide tolerance leaves room for chance.
    EXPECT_NEAR(static_cast<float>(particles->particleCount()), 20, 12);
    particles->Stop(true);
    EXPECT_EQ(particles->particleCount(), 0u);
    EXPECT_FALSE(particles->Raycast({540, 960}));
}

TEST_F(UiFixture, InterfaceTweensMoveTheirPropertyAndDieWithTheObject) {
    Canvas& canvas = MakeCanvas(1080, 1920);
    auto& rect = Box("Bar", canvas.gameObject(), {0, 0}, {300, 40});
    auto* image = rect.gameObject().AddComponent<Image>();
    auto* group = rect.gameObject().AddComponent<CanvasGroup>();
    // Starts empty, so that a full image at the end must be the tween's work.
    image->SetFillAmount(0);
    Tweens::FillAmount(*image, 1, 0.5f);
    Tweens::Fade(*group, 0, 0.5f);
    Tweens::SizeDelta(rect, {600, 80}, 0.5f);
    Tweens::ColorTo(*image, Color::Hex(0x00ff00), 0.5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(rect.sizeDelta(), (Vec2{600, 80}));
    EXPECT_FLOAT_EQ(image->color.r, 0);

    // These last a second and get only two frames, so both are still under way when their object
    // is destroyed.
    Tweens::Fade(*image, 0, 1);
    Tweens::AnchorPosY(rect, 500, 1);
    Frames(2);
    Destroy(&rect.gameObject());
    Frames(1);
    Seconds(1);  // the tweens went with the object: nothing touches freed memory
    SUCCEED();
}
