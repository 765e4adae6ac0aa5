// Challenge runs in the gameplay scene: the scripted obstacles after the first ordinary block,
// the climb, the goal line, wins of every kind, the lock rule, and runs that stop.
#include <cmath>

#include "RoundFixture.h"
#include "engine/render/Camera.h"
#include "round/ChallengeClimb.h"

using namespace engine;

namespace {

// Base for the challenge tests. Script, when used, has to come before Start, because the run takes
// its level from the tables when InitChallenge is called.
class ChallengeScenario : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        // The win link only counts calls here, so Won can poll it and a win reported twice would
        // show as 2.
        RoundLinks::Current().showWinPanel = [this] { ++winPanels; };
    }

    // Starts kind:level in a gravity scene, with the perfect bot when asked.
    void Start(int kind, int level, bool bot = true) {
        // The bot is optional so that a test can leave the cat idle or add a bot it keeps a
        // pointer to.
        Build(false);
        if (bot) AddBot(BotMode::Perfect);
        Controller().InitChallenge(kind, level);
    }

    // Replaces the kind's table by one script.
    void Script(int kind, ChallengeData script) {
        // Kinds 1, 2 and 3 are space, crow and ghost; any other number falls through to spike. The
        // table is a reference into the shared DataManager, so the assignment replaces the real
        // table and leaves a single level in it.
        DataManager& data = DataManager::Instance();
        std::vector<ChallengeData>& table = kind == 1 ? data.spaceChallengeData
                                           : kind == 2 ? data.crowChallengeData
                                           : kind == 3 ? data.ghostChallengeData
                                                       : data.spikeChallengeData;
        table = {std::move(script)};
    }

    // The time is a limit and not a wait: the run stops as soon as the panel is asked for.
    bool Won(float seconds) { return RunUntil([this] { return winPanels > 0; }, seconds); }

    int winPanels = 0;
};

class ChallengeWin : public ChallengeScenario, public ::testing::WithParamInterface<int> {};

// Runs once per kind. The win must stop the run, raise the unlocked level of its own kind from 1
// to 2, and leave the other three kinds and the ordinary level at 1.
TEST_P(ChallengeWin, TheFirstLevelIsWonByThePerfectBotAndOpensTheNextOfItsKindOnly) {
    int kind = GetParam();
    Start(kind, 1);
    ASSERT_TRUE(Controller().started);
    ASSERT_TRUE(Won(120)) << "score " << Controller().score;
    EXPECT_EQ(winPanels, 1);
    EXPECT_FALSE(Controller().started);
    EXPECT_TRUE(Controller().challengeWon);
    EXPECT_EQ(Record().UnlockedChallengeLevel(kind), 2);
    for (int other = 1; other <= 4; ++other) {
        if (other != kind) {
            EXPECT_EQ(Record().UnlockedChallengeLevel(other), 1) << other;
        }
    }
    EXPECT_EQ(Record().level, 1);
    EXPECT_EQ(Record().highScore, 0) << "a challenge is a gravity run";
    EXPECT_EQ(Record().gravityHighScore, Controller().score);
    // An empty hit trace shows that the bot won without being struck on the way.
    EXPECT_TRUE(TraceLines("hit").empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChallengeWin, ::testing::Values(1, 2, 3, 4));

TEST_F(ChallengeScenario, TheCatClimbsAndTheViewFollowsWithoutTheTowerSinking) {
    Start(1, 1);
    // Taken as a copy before the climb, to compare with the tower's place after it.
    Vec3 towerAt = Controller().blockParent->position();
    ASSERT_TRUE(RunUntil([this] { return Controller().challengeBlockIndex >= 4; }, 60));
    // Gives the view time to settle after the fourth landing; its height is compared within 0.05.
    Seconds(0.6f);
    EXPECT_NEAR(Controller().blockParent->position().y, towerAt.y, 1e-4f) << "the tower stays where the start put it";
    // Four landings: a gravity block on the tower lowered by 0.28, then three space blocks.
    float climbed = Controller().challengeClimb->StandTop() - 0.8f;
    // The sum is -0.28 + 0.705 + 2.07 = 2.495 above the starting height of 0.8.
    EXPECT_NEAR(climbed, -0.28f + 0.705f + 3 * 0.69f, 0.03f);
    EXPECT_NEAR(Camera::main()->transform().position().y, Controller().challengeClimb->ViewOffset(), 0.05f);
    // The next block comes level with the cat: its slide passes just above the cat's feet.
    ASSERT_TRUE(WaitForSlidingBlock());
    // Both heights are taken from centres: the feet lie 0.3 below the cat's position and the
    // underside 0.35 below the block's goal. The gap must be positive but under 0.2, or the block
    // would pass through the cat or too far above it.
    float feet = Cat().transform().position().y - 0.3f;
    float bottom = Newest()->slideGoal().y - 0.35f;
    EXPECT_GT(bottom, feet);
    EXPECT_LT(bottom, feet + 0.2f);
}

TEST_F(ChallengeScenario, CrowLevelThreeStartsWithAnOrdinaryBlockThenCrowsFollowWithoutLandings) {
    Start(2, 3);
    ASSERT_TRUE(WaitForSlidingBlock());
    // The first block is an ordinary one whatever the kind; the script's entries begin after it
    // has landed.
    EXPECT_EQ(Newest()->gameObject().name, "GravityBlock");
    EXPECT_TRUE(scene.spawner->crows().empty());
    ASSERT_TRUE(RunUntil([this] { return Controller().score == 1; }, 10));
    // Remembered after the first landing, so that the later comparison covers only the crow
    // entries.
    std::size_t blocks = Controller().blocks.size();
    ASSERT_EQ(scene.spawner->crows().size(), 2u) << "pattern 3: two crows";
    // The index has to advance although nothing lands, so passing crows must move the script on by
    // themselves.
    ASSERT_TRUE(RunUntil([this] { return Controller().challengeBlockIndex >= 3; }, 20));
    EXPECT_EQ(Controller().blocks.size(), blocks) << "crows are not blocks of the tower";
    EXPECT_EQ(Controller().score, 1) << "jumping a crow scores nothing";
    EXPECT_TRUE(TraceLines("hit").empty());
}

TEST_F(ChallengeScenario, AnEntryWithStartSideFiveEntersFromTheRight) {
    // The lists run in parallel, one element per entry: the first entry has side 5 and the second
    // side 0.
    Script(1, {.id = 1, .blocks = {1, 1}, .startSide = {5, 0}, .slideTime = {1.5f, 1.5f}});
    Start(1, 1);
    ASSERT_TRUE(RunUntil([this] { return Controller().score == 1; }, 10));
    // Scripted blocks slide only after the opening block scored, so the score is awaited first to
    // avoid looking at that block.
    ASSERT_TRUE(WaitForSlidingBlock(1));
    EXPECT_GT(Newest()->transform().position().x, 0) << "from the right";
    EXPECT_EQ(Newest()->gameObject().name, "Block");
    ASSERT_TRUE(RunUntil([this] { return Controller().score >= 2; }, 10));
    ASSERT_TRUE(WaitForSlidingBlock(1));
    EXPECT_LT(Newest()->transform().position().x, 0) << "0: from the left";
}

TEST_F(ChallengeScenario, AScriptOfNEntriesIsWonOnTheLandingThatCompletesIt) {
    Script(4, {.id = 1, .blocks = {1, 1, 1}, .startSide = {0, 1, 0}, .slideTime = {1.4f, 1.4f, 1.4f}});
    Start(4, 1);
    ASSERT_TRUE(Won(40));
    // The first block and two scripted ones are counted; the third scripted landing wins at once.
    EXPECT_EQ(TraceLines("landing").size(), 3u);
    // All three entries are counted even though the trace holds only three landings, one of them
    // the opening block.
    EXPECT_EQ(Controller().challengeBlockIndex, 3);
    EXPECT_TRUE(Cat().conquered);
}

TEST_F(ChallengeScenario, AScriptThatRunsOutBeforeTheLineEndsAsAWin) {
    // Two entries and the opening block make three landings. All of them are traced here, because
    // none reaches the goal line and the win comes from the script running out.
    Script(3, {.id = 1, .blocks = {1, 1}, .startSide = {0, 1}, .slideTime = {1.4f, 1.4f}});
    Start(3, 1);
    // Set after Start, on the climb of the run already in progress, and before any landing can
    // reach the line.
    Controller().challengeClimb->step = 5;  // a goal line out of reach
    ASSERT_TRUE(Won(40));
    EXPECT_EQ(TraceLines("landing").size(), 3u) << "every landing counted, then the script had no more";
}

TEST_F(ChallengeScenario, ALevelWithNoScriptStartsNothing) {
    Build(false);
    // Level 99 has no entry in the crow table. The call must leave the controller idle, with type
    // 0, rather than start a run with nothing in it.
    Controller().InitChallenge(2, 99);
    EXPECT_FALSE(Controller().started);
    EXPECT_EQ(Controller().challengeType, 0);
    // Leaves time for a block to arrive if a run had started after all; the tower must then hold
    // exactly eight.
    Seconds(3);
    EXPECT_TRUE(Controller().blocks.size() == 8u);
}

TEST_F(ChallengeScenario, CrowsStopWhenTheRunStops) {
    Script(2, {.id = 1, .blocks = {4}, .startSide = {0}, .slideTime = {2}});
    Start(2, 1, false);
    // The bot lands the first block; the crows of pattern 4 then fly into a cat that stays.
    Bot* bot = AddBot(BotMode::Perfect);
    ASSERT_TRUE(RunUntil([this] { return Controller().score == 1; }, 10));
    // Switched off right after the opening landing, so the cat no longer jumps and the first crow
    // of the entry reaches it.
    bot->mode = BotMode::None;
    ASSERT_TRUE(RunUntil([this] { return !Controller().started; }, 5)) << "the first crow hits";
    auto flying = [this] {
        int count = 0;
        // An entry in the list may have no crow, so flights are counted by their pointer and not
        // by the size of the list.
        for (const Spawner::CrowFlight& flight : scene.spawner->crows()) count += flight.crow ? 1 : 0;
        return count;
    };
    int atHit = flying();
    Seconds(3);
    // The count taken at the hit must stay the same for three seconds: the entry's remaining crows
    // are not sent.
    EXPECT_EQ(flying(), atHit) << "no crow leaves after the hit";
    EXPECT_EQ(Controller().challengeBlockIndex, 1) << "and no entry follows";
}

TEST_F(ChallengeScenario, TheRunEndOfAChallengeNamesIt) {
    // Without a bot the cat never jumps, so the run is lost on the opening block.
    Start(1, 1, false);
    ASSERT_TRUE(RunUntil([this] { return !Controller().started; }, 20)) << "the first block knocks the idle cat off";
    ASSERT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 5));
    // The run is closed through the popup's own button before the trace is read, with time left
    // for the end of the run to be written.
    scene.failPopup->OnBtnCloseClicked();
    Seconds(3);
    auto ends = TraceLines("run_end");
    // Asserted, not just expected, because the checks below index the first element.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["challenge"]["kind"], 1);
    EXPECT_EQ(ends[0]["challenge"]["level"], 1);
    EXPECT_EQ(ends[0]["won"], false);
    EXPECT_EQ(ends[0]["mode"], "gravity");
    EXPECT_EQ(Record().UnlockedChallengeLevel(1), 1) << "a lost level opens nothing";
}

}  // namespace
