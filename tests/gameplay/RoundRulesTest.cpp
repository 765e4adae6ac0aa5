/*
 * Checks the rules of a round one at a time: landing quality, the differences between the two
 * modes, continue, score recording, the resume countdown, shield, rocket and coin bags. Most tests
 * set up the record, start a run and write the controller's score or flags directly instead of
 * playing up to them. They then either deliver a landing by hand or let an untapped block hit the
 * cat. Delays are pinned by checking shortly before and shortly after the expected moment. Tests
 * that loop over cases give each case its own world and step that world themselves.
 */
#include "RoundFixture.h"
#include "engine/Time.h"
#include "progress/Counter.h"
#include "engine/physics/Rigidbody2D.h"
#include "round/CoinBag.h"
#include "round/PauseGame.h"
#include "round/TextLabel.h"

namespace {
class RoundRulesTest : public RoundFixture {
protected:
    // A run whose first block is sliding.
    Block& StartWithSlidingBlock(bool classic) {
        Build(classic);
        Controller().OnStartGame();
        // EXPECT stands here because ASSERT needs a function returning void, and this one returns
        // the block.
        EXPECT_TRUE(WaitForSlidingBlock());
        return *Newest();
    }
};

struct LandingCase {
    const char* name;
    bool centred;
    float offCentre;
    const char* quality;
    const char* blockAnimation;  // empty: none
    const char* catAnimation;
    int counted;                 // towards the interstitial count
};
}  // namespace

TEST_F(RoundRulesTest, LandingQualityFollowsCentringAndHalfAUnitOffCentre) {
    // The first row is 0.7 off centre yet perfect, which shows that the centred flag outranks the
    // distance. The other two rows sit on either side of the limit: 0.49 is normal, while exactly
    // 0.5 is already shaky.
    const LandingCase cases[] = {
        {"centred", true, 0.7f, "perfect", "place_combo", "start", 1},
        {"sliding 0.49", false, 0.49f, "normal", "place_normal", "start", 1},
        {"sliding 0.5", false, 0.5f, "shaky", "place_shaky", "start_shaky", 0},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World local;
        sounds.clear();
        Record().currentlyClassicMode = false;  // no buff looks to get in the way
        scene = GameplayScene::Build();
        local.Step(kFrame);
        Controller().OnStartGame();
        // The fixture's wait helper steps the fixture's own world, so the wait for a sliding block
        // is written out here against the local one, for at most 600 frames.
        for (int i = 0; i < 600 && !(Newest() && Newest()->IsSliding()); ++i) local.Step(kFrame);
        ASSERT_TRUE(Newest() && Newest()->IsSliding());
        Block& block = *Newest();
        block.isCentered = c.centred;
        engine::Vec3 at = block.transform().position();
        block.transform().SetPosition({Cat().transform().position().x + c.offCentre, at.y, 0});
        int countBefore = Controller().blockCount();
        // No frame is stepped between the contact and the checks, so animations, score, sound and
        // gold must all change within the contact callback itself.
        Touch(block);
        EXPECT_TRUE(block.neutralized);
        EXPECT_EQ(block.anim->CurrentAnimationName(), c.blockAnimation);
        EXPECT_EQ(Cat().anim->CurrentAnimationName(), c.catAnimation);
        EXPECT_EQ(Controller().blockCount() - countBefore, c.counted);
        EXPECT_EQ(Controller().comboBlocks.size(), c.centred ? 1u : 0u);
        EXPECT_EQ(Controller().score, 1);
        const char* clip = c.centred ? "2_TofuBound" : c.offCentre < 0.5f ? "2_TofuBound2" : "5_GirlLand";
        EXPECT_EQ(CountSound(clip), 1);
        // Gold is expected to start from zero in each case: the coin from the perfect landing in
        // the first row must not show up in the second.
        EXPECT_EQ(DataManager::Instance().Gold(), c.centred ? 1 : 0) << "gold only for a perfect landing";
    }
}

struct ModeCase {
    bool classic;
    float startDrop;  // tower lowered at run start
    float step;       // tower step per landing
    bool pausesForAd;
    bool freezes;     // the block affectedBlock + 1 below the newest turns static
};

class ModeTest : public RoundFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, ModeDifferences) {
    const ModeCase& mode = GetParam();
    // With a count of 3 and a ready interstitial, the third counted landing is the one that stops
    // a classic run. Gravity mode gets the same settings and must play on.
    ads.blockCount = 3;
    ads.interstitialReady = true;
    Build(mode.classic);
    float towerAtScene = Controller().blockParent->position().y;
    Controller().OnStartGame();
    // The tower is compared before and after the start with no frame between, so the drop has to
    // be immediate.
    EXPECT_NEAR(towerAtScene - Controller().blockParent->position().y, mode.startDrop, 1e-4);
    Seconds(0.5f);  // gravity mode: the cat drops onto the lowered tower, which counts too
    // Taken after the half second, so that a landing on the lowered tower is not mistaken for one
    // of the three below.
    int countBefore = Controller().blockCount();

    // Three perfect landings by hand: the tower steps, the count reaches the remote value.
    for (int landing = 0; landing < 3; ++landing) {
        ASSERT_TRUE(WaitForSlidingBlock());
        Block& block = *Newest();
        block.isCentered = true;
        float before = Controller().blockParent->position().y;
        LandOn(block);
        Seconds(0.3f);
        EXPECT_NEAR(before - Controller().blockParent->position().y, mode.step, 1e-3) << landing;
        // Once the pause has stopped the run, waiting for another sliding block would fail the
        // test.
        if (!Controller().started) break;
    }
    EXPECT_EQ(!Controller().started, mode.pausesForAd);
    EXPECT_EQ(Controller().warningAd->activeSelf(), mode.pausesForAd);
    if (mode.pausesForAd) {
        // The pause also starts the count afresh, so it reads 0 here and not 3.
        EXPECT_EQ(Controller().blockCount(), 0);
        Seconds(2.1f);
        EXPECT_EQ(ads.interstitials, 1) << "shown 2 s after the pause";
    } else {
        EXPECT_EQ(Controller().blockCount(), countBefore + 3) << "the count grows in every mode";
    }

    // Freeze rule: with 8 initial blocks and 3 spawned, index 11 - 1 - 7 = 3 was frozen last.
    Block* frozen = Controller().blocks[3].Get();
    ASSERT_NE(frozen, nullptr);
    // Undoing the freeze by hand makes a later one visible. After the next spawn the list holds 12
    // blocks, so the new depth is 12 - 1 - 7 = 4. Block 4 must turn static while block 3 stays
    // dynamic, which proves that a landing freezes one block and not everything beneath it.
    frozen->rb->SetBodyType(engine::BodyType::Dynamic);
    if (!mode.classic) {
        ASSERT_TRUE(WaitForSlidingBlock());
        Block& block = *Newest();
        block.isCentered = true;
        LandOn(block);
        EXPECT_EQ(Controller().blocks[4]->rb->bodyType(), engine::BodyType::Static);
    }
    EXPECT_EQ(frozen->rb->bodyType(), engine::BodyType::Dynamic) << "only the block at the new depth freezes";
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest,
                         ::testing::Values(ModeCase{true, 0, 0.7f, true, false}, ModeCase{false, 0.28f, 0.715f, false, true}),
                         [](const auto& info) { return info.param.classic ? "Classic" : "Gravity"; });

TEST_F(RoundRulesTest, OneContinuePerRunAndTheSecondLossGoesStraightToClosing) {
    // The same knob makes the rewarded ad ready and lets it earn.
    ads.rewardedEarns = true;
    Build(false);
    // The two bests differ so that a mix-up shows: 7 beats the gravity best of 3 but stays under
    // the classic best of 50.
    Record().gravityHighScore = 3;
    Record().highScore = 50;
    Controller().OnStartGame();
    Controller().score = 7;  // as if earned before the hit
    ASSERT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 10));
    EXPECT_TRUE(scene.failPopup->continueBtn->activeInHierarchy());
    // The checks follow without a frame, so the continue must take effect inside the click.
    scene.failPopup->OnBtnContinueClicked();
    EXPECT_TRUE(Controller().hasContinue);
    EXPECT_TRUE(Controller().started);
    EXPECT_FALSE(scene.failPopup->IsShowing());
    EXPECT_EQ(Cat().rb->bodyType(), engine::BodyType::Dynamic);
    // Gravity mode: the tower stands straight and frozen.
    for (std::size_t i = 1; i < Controller().blocks.size(); ++i) {
        EXPECT_NEAR(Controller().blocks[i]->transform().localPosition().x, 0, 1e-5);
        EXPECT_EQ(Controller().blocks[i]->rb->bodyType(), engine::BodyType::Static);
    }
    std::size_t blocksAfterContinue = Controller().blocks.size();
    // 0.9 s and then 0.2 s more bracket the one-second delay: no block yet at 0.9 s, one block by
    // 1.1 s.
    Seconds(0.9f);
    EXPECT_EQ(Controller().blocks.size(), blocksAfterContinue);
    Seconds(0.2f);
    EXPECT_EQ(Controller().blocks.size(), blocksAfterContinue + 1) << "a block 1 s after the continue";

    ASSERT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 10)) << "no tap: hit again";
    // After the continue is spent, the button's parent object is hidden, so the check goes one
    // level up from the button.
    EXPECT_FALSE(scene.failPopup->continueBtn->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(Controller().score, 7) << "no tap, no points";
    EXPECT_EQ(Record().gravityHighScore, 7) << "recorded at once, without the tower's return";
    // A total of 7, not 14, shows that the score was added once although the run was lost twice.
    EXPECT_EQ(Record().gravityTotalScore, 7);
    EXPECT_EQ(Record().highScore, 50) << "gravity mode never touches the classic best";
    EXPECT_EQ(CountSound("Lose_SFX"), 1);
}

TEST_F(RoundRulesTest, ClosingTheLosePopupReturnsTheTowerThenRecordsTheScore) {
    Build(true);
    float towerOrigin = Controller().blockParentOrigin.y;
    Controller().OnStartGame();
    Controller().score = 12;
    ASSERT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 10));
    EXPECT_FALSE(scene.failPopup->closeBtn->activeInHierarchy());
    Seconds(2.05f);
    EXPECT_TRUE(scene.failPopup->closeBtn->activeInHierarchy()) << "close shows after 2 s";
    scene.failPopup->OnBtnCloseClicked();
    // The close shows an interstitial even though none is ready; the scripted network counts it,
    // answers false, and the closing still goes on to record the score.
    EXPECT_EQ(ads.interstitials, 1);
    // The tower's return takes about 2 s: at 1.9 s nothing is recorded, and by 2.1 s the tower is
    // back and the score is stored.
    Seconds(1.9f);
    EXPECT_EQ(Record().highScore, 0) << "not before the tower is back";
    Seconds(0.2f);
    EXPECT_NEAR(Controller().blockParent->position().y, towerOrigin, 1e-3);
    EXPECT_EQ(Record().highScore, 12);
    EXPECT_EQ(Record().totalScore, 12);
    EXPECT_EQ(Record().gravityHighScore, 0);
}

TEST_F(RoundRulesTest, ClassicTotalScoreStopsAtTheTopInsteadOfWrapping) {
    Build(true);
    // Five below the top plus a score of 12 would overshoot by 7, so the total has to stop at
    // kMax. The classic score is stored after the popup closes, hence the two waits below.
    Record().totalScore = Counter::kMax - 5;
    Controller().OnStartGame();
    Controller().score = 12;
    ASSERT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 10));
    Seconds(2.05f);
    scene.failPopup->OnBtnCloseClicked();
    Seconds(2.1f);
    EXPECT_EQ(Record().totalScore, Counter::kMax);
    EXPECT_EQ(Record().gravityTotalScore, 0);
}

TEST_F(RoundRulesTest, GravityTotalScoreStopsAtTheTopInsteadOfWrapping) {
    Build(false);
    Record().gravityTotalScore = Counter::kMax - 5;
    Controller().OnStartGame();
    Controller().hasContinue = true;  // the continue is spent: the loss is recorded at once
    Controller().score = 12;
    ASSERT_TRUE(RunUntil([this] { return scene.failPopup->IsShowing(); }, 10));
    EXPECT_EQ(Record().gravityTotalScore, Counter::kMax);
    EXPECT_EQ(Record().totalScore, 0);
}

TEST_F(RoundRulesTest, ResumeCountdownRunsInRealTimeAndBringsABlock) {
    Build(true);
    Controller().OnStartGame();
    Controller().started = false;  // as the interstitial rule leaves it
    // With the time scale at zero, a countdown on scaled time would stay at 3, so reaching GO
    // proves that it uses real time.
    engine::Time::SetTimeScale(0);
    std::size_t blocks = Controller().blocks.size();
    PauseGame::Instance()->OnPauseGame();
    TextLabel& text = *scene.pauseGame->txtCount;
    EXPECT_TRUE(scene.pauseGame->bg->activeSelf());
    const char* expected[] = {"Game will return in \r\n<size=150>3</size>", "Game will return in \r\n<size=150>2</size>",
                              "Game will return in \r\n<size=150>1</size>", "<size=150>GO</size>"};
    // Each text is checked before its second passes: 3 at once, 2 after 1 s, 1 after 2 s and GO
    // after 3 s. The panel is gone and the run resumed after 4 s.
    for (const char* line : expected) {
        EXPECT_EQ(text.text, line);
        Seconds(1);
    }
    EXPECT_FALSE(scene.pauseGame->bg->activeSelf());
    EXPECT_TRUE(Controller().started);
    EXPECT_EQ(Controller().blocks.size(), blocks + 1);
    engine::Time::SetTimeScale(1);
}

TEST_F(RoundRulesTest, ShieldAbsorbsOneHitAndABlockFollowsASecondLater) {
    Record().preShielded = true;
    Block& first = StartWithSlidingBlock(true);
    EXPECT_TRUE(Cat().shielded);
    // The reference turns empty when the block is destroyed, which makes it the way to watch for
    // that. The plain C++ reference above must not be used afterwards.
    engine::Ref<Block> hitter(&first);
    ASSERT_TRUE(RunUntil([&] { return !hitter; }, 5)) << "the shield destroys the block that hit";
    EXPECT_TRUE(Controller().started);
    EXPECT_FALSE(Cat().shielded);
    EXPECT_EQ(Cat().shieldFX->CurrentAnimationName(), "break");
    std::size_t blocks = Controller().blocks.size();
    Seconds(0.9f);
    EXPECT_EQ(Controller().blocks.size(), blocks);
    Seconds(0.2f);
    ASSERT_EQ(Controller().blocks.size(), blocks + 1);
    Newest()->isShieldBuff = Newest()->isRocketBuff = Newest()->isSkinReward = false;  // a plain one
    ASSERT_TRUE(RunUntil([this] { return !Controller().started; }, 5)) << "the next hit is fatal";
}

TEST_F(RoundRulesTest, PreRunRocketAddsExactlyTenPoints) {
    Record().preRocketed = true;
    Build(true);
    Controller().OnStartGame();
    EXPECT_FALSE(Record().preRocketed) << "used up";
    Seconds(3.5f);
    EXPECT_EQ(Controller().score, 10);
    // A further second shows that the boost has really ended and adds no eleventh point.
    Seconds(1);
    EXPECT_EQ(Controller().score, 10);
    EXPECT_FALSE(Controller().ballooned);
    int neutralizedSpawned = 0;
    // Entries whose block has been destroyed are empty and are skipped. The expected 17 are the 8
    // initial blocks plus the 9 from the boost.
    for (auto& block : Controller().blocks) neutralizedSpawned += block && block->neutralized;
    EXPECT_EQ(neutralizedSpawned, 8 + 9) << "the boost's nine blocks never score";
}

TEST_F(RoundRulesTest, CoinBagsFollowBothPlayedGamesRules) {
    struct Case {
        int playedBefore;
        std::vector<int> scores;  // score before each landing
        std::vector<int> bagsAt;
    };
    // With no games played, a landing from score 11 brings a bag, while 10 and 12 do not. With 20
    // played, 51 and 101 do, but 50, 59 and 60 do not. In the last row the score goes from 48 to
    // 60, so no bag falls due.
    const Case cases[] = {
        {0, {10, 11, 12}, {11}},
        {20, {50, 51, 59, 60, 101}, {51, 101}},
        {20, {48, 60}, {}},  // a bonus jumped over the window
    };
    for (const Case& c : cases) {
        engine::World local;
        Record().playedGames = c.playedBefore;
        Record().currentlyClassicMode = false;
        scene = GameplayScene::Build();
        local.Step(kFrame);
        Controller().OnStartGame();
        std::vector<int> bags;
        for (int before : c.scores) {
            for (int i = 0; i < 600 && !(Newest() && Newest()->IsSliding()); ++i) local.Step(kFrame);
            ASSERT_TRUE(Newest() && Newest()->IsSliding());
            // The score is overwritten just before the landing, so points gained from earlier
            // landings do not shift the case.
            Controller().score = before;
            // Bags from earlier landings may still be lying about, so a new one is recognised by
            // the number growing.
            std::size_t count = local.FindObjectsOfType<CoinBag>().size();
            LandOn(*Newest());
            local.Step(kFrame);
            if (local.FindObjectsOfType<CoinBag>().size() > count) bags.push_back(before);
        }
        EXPECT_EQ(bags, c.bagsAt) << "played " << c.playedBefore;
    }
}
