/*
 * Plays whole runs, with a bot or with no taps, and judges them by the trace, the recorded sounds
 * and the final state. The bot is added after the scene is built and before the run starts, and
 * frames are stepped until a goal, a loss or a time limit. Trace events are read once the play is
 * over, because reading closes the trace.
 */
#include <fmt/format.h>

#include "RoundFixture.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "round/EffectPlayer.h"

namespace {
class RunScenarioTest : public RoundFixture {};
}  // namespace

class PerfectBotTest : public RoundFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PerfectBotTest, ClimbsWithoutLosingAndStopsTappingAtItsScore) {
    Build(GetParam());
    AddBot(BotMode::Perfect, 40);
    Controller().OnStartGame();
    // A loss also ends the wait, so a failing run stops at once and the next check can report its
    // score.
    ASSERT_TRUE(RunUntil([this] { return Controller().score >= 40 || !Controller().started; }, 240));
    EXPECT_TRUE(Controller().started) << "lost at score " << Controller().score;
    EXPECT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 10)) << "no taps past 40: the run ends";
    int nonPerfect = 0;
    for (auto& landing : TraceLines("landing")) nonPerfect += landing["quality"] != "perfect";
    EXPECT_EQ(nonPerfect, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PerfectBotTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Classic" : "Gravity"; });

TEST_F(RunScenarioTest, PerfectChainScoresTheBonusTableAndPlaysEveryComboClip) {
    Build(false);  // gravity mode: no buff blocks, so every landing is a plain one
    AddBot(BotMode::Perfect, 1000);
    Controller().OnStartGame();
    ASSERT_TRUE(RunUntil([this] { return Controller().comboBlocks.size() >= 14 || !Controller().started; }, 120));
    ASSERT_TRUE(Controller().started);
    // Two more frames run before the trace is closed and read.
    Frames(2);

    std::vector<int> gains;
    int before = 0;
    for (auto& landing : TraceLines("landing")) {
        EXPECT_EQ(landing["quality"], "perfect");
        // The trace carries running totals, so a gain is the difference from the previous one:
        // totals of 1, 3, 5 and 8 give gains of 1, 2, 2 and 3.
        gains.push_back(landing["score"].get<int>() - before);
        before = landing["score"].get<int>();
    }
    ASSERT_GE(gains.size(), 14u);
    // Landings beyond the fourteenth would fall outside the expected table and are cut off.
    gains.resize(14);
    EXPECT_EQ(gains, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6}));
    for (int n = 1; n <= 12; ++n) EXPECT_GE(CountSound(fmt::format("combo_{:02}", n)), 1) << n;
    EXPECT_EQ(CountSound("combo_12"), 3) << "n = 12, 13 and 14 all play the last clip";
    EXPECT_TRUE(Controller().comboBGFX->gameObject().activeSelf()) << "13 and more: combo particles";
    EXPECT_EQ(Controller().comboBGFX->playCount(), 1) << "started once, not restarted at 14";
}

TEST_F(RunScenarioTest, NoTapKnocksTheCatOffAndThePopupOpensTwoSecondsLater) {
    Build(true);
    Controller().OnStartGame();
    ASSERT_TRUE(RunUntil([this] { return !Controller().started; }, 10));
    float hitAt = engine::Time::time();
    EXPECT_NE(Cat().anim->CurrentAnimationName().find("lose_"), std::string::npos);
    EXPECT_EQ(Cat().rb->bodyType(), engine::BodyType::Static) << "frozen where it was hit";
    EXPECT_EQ(CountSound("4_GirlHit"), 1);
    EXPECT_EQ(CountSound("catcring"), 1);
    Seconds(1.9f);
    EXPECT_FALSE(scene.failPopup->IsShowing());
    // The popup must open between 1.9 s and about 2.1 s after the hit; the next check narrows that
    // to 0.05 s around 2 s.
    ASSERT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 0.2f));
    EXPECT_NEAR(engine::Time::time() - hitAt, 2, 0.05);
    EXPECT_EQ(Controller().score, 0);
}

TEST_F(RunScenarioTest, SameSeedGivesTheSameRun) {
    // Plays one complete run in a world of its own and returns its trace as text. The seed goes to
    // both the world and the bot. The trace is opened again here because the previous play closed
    // it by reading.
    auto play = [this](std::uint32_t seed) {
        engine::WorldOptions options;
        options.seed = seed;
        engine::World local(std::move(options));
        engine::Trace::Open((folder / "trace.jsonl").string());
        Record().currentlyClassicMode = true;
        GameplayScene run = GameplayScene::Build();
        Bot* bot = engine::GameObject::Create("Bot")->AddComponent<Bot>();
        bot->mode = BotMode::Good;
        bot->untilScore = 25;
        bot->Seed(seed);
        local.Step(kFrame);
        run.controller->OnStartGame();
        // Continues until the run has stopped and the popup is showing, with a cap of 3600 frames.
        for (int i = 0; i < 60 * 60 && (run.controller->started || !run.controller->failPopup->IsShowing()); ++i) {
            local.Step(kFrame);
        }
        std::string trace;
        for (auto& line : TraceLines()) trace += line.dump() + "\n";
        return trace;
    };
    std::string first = play(7);
    // Two traces without landings could match trivially, so the first must contain at least one.
    // The run with seed 8 then shows that the seed really changes the outcome.
    EXPECT_NE(first.find("\"landing\""), std::string::npos);
    EXPECT_EQ(first, play(7));
    EXPECT_NE(first, play(8));
}
