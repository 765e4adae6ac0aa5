// The sky over a long run: it covers the view at every height, and its colour moves only by tweens,
// through the tier change at 100 and the hit that ends the run.
#include <algorithm>
#include <cmath>

#include "ShellFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "round/Backgrounds.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/FailPopup.h"
#include "scenes/Bot.h"
#include "ui/HomeScreenPanel.h"

namespace {

float Step(engine::Color a, engine::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// No interstitial interrupts the run.
class NoInterstitials : public ShellAds {
public:
    int BlockCount() const override { return 100000; }
};

struct SkyCase {
    BotMode bot;
    int hitAt;  // the score from which the next block knocks the cat off
};

class SkyTest : public ShellFixture, public ::testing::WithParamInterface<SkyCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AdsGate::Set(&quiet);
    }
    NoInterstitials quiet;
};

TEST_P(SkyTest, CoversTheViewAndChangesColourSmoothlyThroughATierAndTheHit) {
    Build();
    auto* bot = engine::GameObject::Create("Bot")->AddComponent<Bot>();
    bot->mode = GetParam().bot;
    bot->untilScore = 1000;
    Click(ui.home->startBtn);
    Backgrounds* backgrounds = scene.controller->backgrounds;
    engine::SpriteRenderer* sky = backgrounds->slideBackground;
    engine::SpriteRenderer* back = backgrounds->backBackground;
    engine::Color lastSky = sky->color, lastBack = back->color;
    float biggestStep = 0;
    bool tierReached = false, hit = false;
    for (int frame = 0; frame < 60 * 300 && !scene.failPopup->IsShowing(); ++frame) {
        // From hitAt on the next block reaching the cat knocks it off (a shield would take the hit).
        scene.character->shielded = false;
        Block* newest = scene.controller->blocks.empty() ? nullptr : scene.controller->blocks.back().Get();
        if (!hit && scene.controller->started && scene.controller->score >= GetParam().hitAt && newest && !newest->neutralized &&
            std::abs(newest->transform().position().x - scene.character->transform().position().x) < 1.2f) {
            scene.character->OnTriggerEnter2D(*newest->GetComponent<engine::Collider2D>());
        }
        Frames(1);
        biggestStep = std::max({biggestStep, Step(sky->color, lastSky), Step(back->color, lastBack)});
        lastSky = sky->color;
        lastBack = back->color;
        tierReached = tierReached || scene.controller->score >= 100;
        hit = hit || (tierReached && !scene.controller->started);
        // Wherever the sky has scrolled to, it fills the view.
        engine::Camera* camera = engine::Camera::main();
        float top = camera->transform().position().y + camera->orthographicSize;
        float bottom = camera->transform().position().y - camera->orthographicSize;
        ASSERT_GE(sky->bounds().max().y, top) << "at score " << scene.controller->score;
        ASSERT_LE(sky->bounds().min().y, bottom) << "at score " << scene.controller->score;
    }
    EXPECT_TRUE(tierReached) << "score " << scene.controller->score;
    EXPECT_TRUE(hit) << "score " << scene.controller->score << " at " << world.time().time;
    EXPECT_TRUE(scene.failPopup->IsShowing());
    // A 1-second tween between two pastel tiers moves well under 0.02 a frame.
    EXPECT_LT(biggestStep, 0.02f) << "the sky's colour jumped";
}

// A long perfect chain wears the combo colours while the tier changes underneath, hit early in the
// tier and later in it.
INSTANTIATE_TEST_SUITE_P(Runs, SkyTest, ::testing::Values(SkyCase{BotMode::Perfect, 100}, SkyCase{BotMode::Perfect, 130}));

}  // namespace
