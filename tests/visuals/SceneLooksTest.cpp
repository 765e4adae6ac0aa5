/*
 * These tests check how the gameplay scene looks: sorting orders, skins, clip names, and the line
 * and burst for the best score. A test first edits the saved record if it needs to, then calls
 * Build(), drives the controller or character directly, lets frames or seconds pass, and reads the
 * drawn components back. HighScoreLineTest adds a helper that sets up a single landing, so a score
 * can be reached without playing a run.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "round/AnimationPlayer.h"
#include "round/Backgrounds.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/EffectPlayer.h"
#include "round/GameController.h"
#include "round/Spawner.h"
#include "VisualsFixture.h"

using namespace engine;

namespace {
// Returns null both for a missing player and for a player without a skeleton component, so tests
// can assert on the result instead of crashing halfway down the chain.
SkeletonAnimation* Drawn(AnimationPlayer* player) {
    return player ? player->gameObject().GetComponent<SkeletonAnimation>() : nullptr;
}
}  // namespace

// Controller() and Cat() read through the scene that Build() fills in, so neither can be used
// before it.
class SceneLooksTest : public VisualsFixture {
protected:
    GameController& Controller() { return *scene.controller; }
    SkeletonAnimation* Cat() { return Drawn(scene.character->anim); }
};

TEST_F(SceneLooksTest, EveryBlockDrawsOneAboveThePreviousAndTheCatInFront) {
    Build();
    Controller().OnStartGame();
    // The start needs time to run before blocks are spawned by hand, otherwise the first block
    // would not be in the tower yet.
    Seconds(1.1f);  // the first block
    for (int i = 0; i < 4; ++i) {
        Controller().SpawnNextBlock();
        Frames(2);
    }
    const auto& blocks = Controller().blocks;
    // A floor on the block count keeps the loop below from passing on a nearly empty tower.
    ASSERT_GE(blocks.size(), 13u);
    // Starts far below the orders in use. The first block is not compared with it, because the
    // check begins at index 1.
    int previous = -1000;
    int highest = -1000;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Block* block = blocks[i].Get();
        ASSERT_NE(block, nullptr);
        SkeletonAnimation* look = Drawn(block->anim);
        ASSERT_NE(look, nullptr) << "block " << i << " has a drawn look";
        EXPECT_TRUE(look->HasSkeleton());
        if (i > 0) {
            // The orders must rise by exactly one, not merely rise: if block 3 draws at 8, block 4
            // has to draw at 9.
            EXPECT_EQ(look->sortingOrder, previous + 1) << "block " << i;
        }
        previous = look->sortingOrder;
        highest = std::max(highest, look->sortingOrder);
        for (GameObject* stick : {block->stickLeft, block->stickRight}) {
            // A stick that is switched off is not on screen, so its order does not matter.
            if (!stick->activeInHierarchy()) continue;
            EXPECT_LT(stick->GetComponent<SpriteRenderer>()->sortingOrder, look->sortingOrder)
                << "the stick goes into the block from behind";
        }
    }
    ASSERT_NE(Cat(), nullptr);
    EXPECT_GT(Cat()->sortingOrder, highest) << "the cat stands in front of the tower";
    // The shield is switched on by hand, without collecting a buff, and gets one frame before its
    // order is read.
    scene.character->shieldFX->gameObject().SetActive(true);
    Frames(1);
    SkeletonAnimation* shield = Drawn(scene.character->shieldFX);
    ASSERT_NE(shield, nullptr);
    EXPECT_GT(shield->sortingOrder, Cat()->sortingOrder) << "the bubble wraps the cat";

    // Everything behind the tower stays behind it.
    Backgrounds* backgrounds = Controller().backgrounds;
    ASSERT_NE(backgrounds, nullptr);
    EXPECT_LT(backgrounds->slideBackground->sortingOrder, 0);
    // Together with the check above this fixes the order from back to front: back background,
    // sliding background, then 0 and the tower.
    EXPECT_LT(backgrounds->backBackground->sortingOrder, backgrounds->slideBackground->sortingOrder);
}

TEST_F(SceneLooksTest, TheCatWearsTheRecordsSkinAndFollowsASavedChange) {
    // The skins go into the record before Build(), because the scene is expected to come up
    // already wearing them.
    Record().PLAYER_SKIN = "cat_5";
    Record().TOFU_SKIN = "tofu_3";
    Build();
    ASSERT_NE(Cat(), nullptr);
    EXPECT_EQ(Cat()->SkinName(), "cat_5");
    for (const Ref<Block>& block : Controller().blocks) {
        EXPECT_EQ(Drawn(block->anim)->SkinName(), "tofu_3") << "the tower wears the chosen block skin";
    }

    // The cat must change at once and the new name must also reach the record, with no rebuild in
    // between.
    scene.character->SetSkin("cat_12", true);
    EXPECT_EQ(Cat()->SkinName(), "cat_12");
    EXPECT_EQ(Record().PLAYER_SKIN, "cat_12");

    // The drawn cat plays what the round asks for, and the round's clip ends with the drawn one.
    scene.character->ResetJump();
    EXPECT_EQ(Cat()->CurrentAnimationName(), "start");
    const Animation* start = Cat()->skeleton().Data().FindAnimation("start");
    ASSERT_NE(start, nullptr);
    // The round keeps its own table of clip lengths. If it differed from the skeleton's, round
    // logic and drawing would drift apart.
    EXPECT_FLOAT_EQ(scene.character->anim->durations.at("start"), start->duration);
    // The extra 0.05 s steps just past the end of the clip, so the chained idle has already begun.
    Seconds(start->duration + 0.05f);
    EXPECT_EQ(Cat()->CurrentAnimationName(), "start_idle") << "start chains into start_idle";
}

TEST_F(SceneLooksTest, BuffLooksKeepTheirSkins) {
    // A block skin is chosen here so that the test fails if that choice spreads to the buffs
    // sitting on the block.
    Record().TOFU_SKIN = "tofu_7";
    Build();
    Block* block = Controller().blocks.front().Get();
    AnimationPlayer* gift = block->rewardSkin->GetComponent<AnimationPlayer>();
    ASSERT_NE(Drawn(gift), nullptr);
    EXPECT_EQ(Drawn(gift)->SkinName(), "boost_gift");
    EXPECT_EQ(Drawn(block->shieldSkin->GetComponent<AnimationPlayer>())->SkinName(), "boost_shield");
    EXPECT_EQ(Drawn(block->rocketSkin->GetComponent<AnimationPlayer>())->SkinName(), "boost_fly");
}

class HighScoreLineTest : public SceneLooksTest {
protected:
    // Scores one landing from `before` with the chain of perfect landings `chain` long.
    void ScoreLanding(int before, int chain) {
        Controller().score = before;
        Controller().comboBlocks.clear();
        for (int i = 0; i < chain; ++i) Controller().comboBlocks.push_back(Controller().blocks[i]);
        Controller().UpdateScoreText(false);
        Seconds(0.25f);
    }
    EffectPlayer* Burst() { return Controller().highScoreFX; }
};

TEST_F(HighScoreLineTest, NoBestScoreNoLine) {
    // With a best score of 0 there is nothing to beat, so even a landing must not create the line.
    Record().highScore = 0;
    Build();
    Controller().started = true;
    ScoreLanding(0, 0);
    EXPECT_FALSE(Controller().highScoreLine) << "the first run ever has no line";
}

TEST_F(HighScoreLineTest, LineShowsTenStepsUpAtSixteenOfTwentyFive) {
    Record().highScore = 25;
    Build();
    Controller().started = true;
    // The landing adds one point, so 13 becomes 14, which is 11 short of the best score.
    ScoreLanding(13, 0);
    EXPECT_FALSE(Controller().highScoreLine) << "14 is too far below 25";
    // Now 15 becomes 16. The expected height fits best minus score plus one: 25 - 16 + 1 = 10
    // steps of 0.7 above the top block.
    ScoreLanding(15, 0);
    GameObject* line = Controller().highScoreLine.Get();
    ASSERT_NE(line, nullptr);
    float top = Controller().blocks.back()->transform().position().y;
    EXPECT_NEAR(line->transform().position().y, top + 0.7f * 10, 1e-3f);
    auto* look = line->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(look, nullptr) << "the line is drawn";
    EXPECT_NE(look->sprite, nullptr);
    EXPECT_LT(look->sortingOrder, 0) << "behind the tower";
    EXPECT_EQ(Burst()->playCount(), 0);
}

TEST_F(HighScoreLineTest, ALineSpawnedOnABonusLandingStandsAtTheBestScore) {
    Record().highScore = 25;
    Build();
    Controller().started = true;
    ScoreLanding(12, 6);  // 12 + 1 + 3 = 16
    // The height below depends on this sum, so the test stops here if the bonus rule changes.
    // Counted from 13, before the bonus, the same rule would give 13 steps instead of 10.
    ASSERT_EQ(Controller().score, 16);
    GameObject* line = Controller().highScoreLine.Get();
    ASSERT_NE(line, nullptr);
    float top = Controller().blocks.back()->transform().position().y;
    EXPECT_NEAR(line->transform().position().y, top + 0.7f * 10, 1e-3f) << "the bonus is in the score already";
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(Burst()->playCount(), 0);
}

TEST_F(HighScoreLineTest, PassingTheLineBurstsOnce) {
    Record().highScore = 17;
    Build();
    Controller().started = true;
    ScoreLanding(15, 0);  // 16: the line 2 steps above the top block, above the cat
    GameObject* line = Controller().highScoreLine.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->transform().position().y, scene.character->transform().position().y);

    // 16 + 1 + 3 = 20, which jumps over the best score of 17 in one landing, without stopping on
    // it.
    ScoreLanding(16, 6);  // a bonus of 3 takes it below the cat
    EXPECT_TRUE(scene.character->conquered);
    // The line is read through the earlier pointer, so it has to be switched off here, not
    // destroyed.
    EXPECT_FALSE(line->activeSelf()) << "the line makes way for the burst";
    EXPECT_EQ(Burst()->playCount(), 1);
    EXPECT_TRUE(Burst()->gameObject().activeSelf());
    auto* sparks = Burst()->gameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_GT(sparks->particleCount(), 0) << "the burst is drawn";
    auto* rays = Burst()->gameObject().GetComponent<SkeletonAnimation>();
    ASSERT_NE(rays, nullptr);
    EXPECT_EQ(rays->CurrentAnimationName(), "burst");

    // A further landing and a direct call both try to set the burst off again; the count has to
    // stay at 1.
    ScoreLanding(20, 6);
    Controller().HighScoreFX();  // as from a landing above the line
    Frames(2);
    EXPECT_EQ(Burst()->playCount(), 1) << "the burst plays once per run";
}
