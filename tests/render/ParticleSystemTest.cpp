/*
 * Runs particle systems through simulated frames and checks how many particles live, when emission
 * starts and stops, that seeds repeat, and what reaches the screen. MakeBurst builds a system with
 * a fixed lifetime, so the expected counts follow from arithmetic on time. Tests then adjust the
 * settings before the first frame, advance the world and read the count; the last one also renders
 * offscreen and samples pixels.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/BuildScope.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

class ParticleTest : public RenderFixture {
protected:
    ParticleSystem* MakeBurst(int count, bool playOnEnable = true) {
        // The scope stays open until the return, so every setting, playOnEnable included, is in
        // place before it closes.
        BuildScope scope;
        auto* system = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
        system->settings.bursts = {{0, count}};
        system->settings.duration = 0.3f;
        // Equal bounds take the randomness out of the lifetime, so the moment of death can be
        // predicted.
        system->settings.lifetimeMin = system->settings.lifetimeMax = 0.5f;
        system->settings.playOnEnable = playOnEnable;
        return system;
    }
};

TEST_F(ParticleTest, BurstEmitsOnceAndDiesAfterItsLifetime) {
    ParticleSystem* burst = MakeBurst(12);
    Frames(1);
    EXPECT_EQ(burst->particleCount(), 12);
    Frames(10);
    EXPECT_EQ(burst->particleCount(), 12);  // no second burst within the cycle
    // With the 11 frames already run, the particles are now older than their 0.5 s lifetime.
    Seconds(0.5f);
    EXPECT_EQ(burst->particleCount(), 0);
    EXPECT_FALSE(burst->isAlive());
}

TEST_F(ParticleTest, RateCountsAcrossLoopsAndStopLetsParticlesPlayOut) {
    ParticleSystem* fountain = MakeBurst(0);
    // Without the burst, the rate alone accounts for each particle counted below.
    fountain->settings.bursts.clear();
    fountain->settings.looping = true;
    fountain->settings.duration = 0.3f;
    fountain->settings.rateOverTime = 20;
    fountain->settings.lifetimeMin = fountain->settings.lifetimeMax = 1.5f;
    Seconds(1);  // 20 a second, across three and a bit cycles
    // The 1.5 s lifetime is longer than the second that has run, so none has died and the count
    // equals the number emitted: 20 * 1.
    EXPECT_NEAR(fountain->particleCount(), 20, 1);
    fountain->Stop();
    EXPECT_FALSE(fountain->isPlaying());
    int live = fountain->particleCount();
    Frames(1);
    EXPECT_LE(fountain->particleCount(), live);
    EXPECT_GT(fountain->particleCount(), 0);
    // Longer than the 1.5 s lifetime, so even a particle emitted just before Stop is gone.
    Seconds(1.6f);
    EXPECT_EQ(fountain->particleCount(), 0);
    fountain->Play();
    Seconds(0.5f);
    // The old particles are all dead, so this counts only the new emission: 20 * 0.5 = 10.
    EXPECT_NEAR(fountain->particleCount(), 10, 1);
    fountain->Clear();
    EXPECT_EQ(fountain->particleCount(), 0);
}

TEST_F(ParticleTest, HideClearsAndShowReplays) {
    ParticleSystem* burst = MakeBurst(8);
    Frames(1);
    burst->Hide();
    // No frame runs in between: Hide itself must drop the particles.
    EXPECT_EQ(burst->particleCount(), 0);
    burst->Show();
    Frames(1);
    EXPECT_EQ(burst->particleCount(), 8);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    auto positions = [](std::uint32_t seed) {
        WorldOptions options;
        options.seed = seed;
        // Each call has a world of its own, so the seed is the only thing that differs between two
        // calls.
        World world(std::move(options));
        ParticleSystem* system;
        {
            BuildScope scope;
            system = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
            system->settings.bursts = {{0, 5}};
        }
        world.RunFor(0.2f);
        std::vector<float> out;
        for (auto& p : system->particles()) out.insert(out.end(), {p.position.x, p.position.y});
        return out;
    };
    // The floats are compared exactly, because the same seed must repeat the same calculation and
    // not just come close.
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleTest, ParticlesAreDrawnInTheirColour) {
    ParticleSystem* burst = MakeBurst(1);
    // With no speed and no gravity the particle stays at the world origin, which is pixel (100,
    // 200). At size 1 it is 100 pixels across, reaching up to y = 150, so the sample at y = 120 is
    // background.
    burst->settings.speedMin = burst->settings.speedMax = 0;
    burst->settings.gravity = {0, 0};
    burst->settings.startSize = burst->settings.endSize = 1;
    burst->settings.startColor = burst->settings.endColor = Color::Hex(0xffff00);
    burst->settings.lifetimeMin = burst->settings.lifetimeMax = 5;
    Frames(1);
    auto renderer = Offscreen();
    Graphics graphics(*renderer);
    graphics.Render(world);
    RgbaImage image;
    ASSERT_TRUE(Screen::Capture(*renderer, image));
    EXPECT_RGB_NEAR(PixelAt(image, 100, 200), 255, 255, 0, 3);  // the dot's solid middle
    EXPECT_RGB_NEAR(PixelAt(image, 100, 120), 0, 0, 128, 2);    // well outside it
}

}  // namespace
}  // namespace engine
