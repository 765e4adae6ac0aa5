// What a run answers with: the "Perfect!" callout and its count, the shake of a shaky landing, and
// the player's pause, which holds the game and comes back through the 3-2-1-GO countdown.
#include "ShellFixture.h"
#include "support/ScreenBoxes.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "round/AnimationPlayer.h"
#include "round/Character.h"
#include "round/PauseGame.h"
#include "round/TextLabel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/LandingFeedback.h"

namespace {

// Landings are reported straight through RoundLinks, so the feedback can be tested without playing
// up to a perfect or shaky drop.
class RunFeedbackTest : public ShellFixture {
protected:
    // Searches the built world, so Build must have run before; the result is dereferenced at once.
    LandingFeedback& Feedback() { return *world.FindObjectOfType<LandingFeedback>(); }
};

TEST_F(RunFeedbackTest, PerfectLandingsCallOutAndTheCountGrowsWithTheChain) {
    Build();
    LandingFeedback& feedback = Feedback();
    RoundLinks::Current().Landed("perfect", 1);
    Seconds(0.3f);
    ASSERT_TRUE(feedback.callout->activeSelf());
    EXPECT_EQ(feedback.word->text(), "Perfect!");
    EXPECT_EQ(feedback.count->text(), "") << "no count for a single perfect landing";
    // Both sizes are read 0.3 seconds after their landing, so the two callouts are compared at the
    // same point of their animation.
    float first = feedback.callout->transform().localScale().x;
    RoundLinks::Current().Landed("perfect", 6);
    Seconds(0.3f);
    EXPECT_EQ(feedback.count->text(), "x6");
    EXPECT_GT(feedback.callout->transform().localScale().x, first + 0.1f) << "a longer chain calls out bigger";
    Seconds(1);
    EXPECT_FALSE(feedback.callout->activeSelf()) << "gone after a moment";
    // An ordinary landing must not bring the callout back.
    RoundLinks::Current().Landed("normal", 0);
    EXPECT_FALSE(feedback.callout->activeSelf());
}

TEST_F(RunFeedbackTest, AShakyLandingShakesTheCameraLightlyAndBriefly) {
    Build();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::Vec3 rest = camera->transform().position();
    RoundLinks::Current().Landed("shaky", 0);
    float furthest = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        // The shake swings to and fro and may pass through the rest position in any frame, so the
        // largest distance over 12 frames is kept, not the last one.
        furthest = std::max(furthest, (camera->transform().position() - rest).xy().Length());
    }
    EXPECT_GT(furthest, 0.01f);
    EXPECT_LT(furthest, 0.15f) << "a light shake";
    Seconds(0.5f);
    // The camera must return to where it was, or every shaky landing would leave the view slightly
    // displaced.
    EXPECT_NEAR((camera->transform().position() - rest).xy().Length(), 0, 1e-4) << "back in place";
}

TEST_F(RunFeedbackTest, ThePauseButtonHoldsTheRunAndResumeCountsBackIn) {
    Build();
    EXPECT_FALSE(ui.pauseButton->gameObject().activeInHierarchy()) << "no pause on the home screen";
    Click(ui.home->startBtn);
    Seconds(2.5f);
    ASSERT_TRUE(scene.controller->started);
    ASSERT_TRUE(ui.pauseButton->gameObject().activeInHierarchy());
    // Noted before the pause, to show at the end that the held time did not produce blocks.
    std::size_t blocks = scene.controller->blocks.size();
    engine::Vec3 cat = scene.character->transform().position();
    // A real tap on the button: the press is the button's, the cat does not jump.
    engine::Vec2 centre = screen_boxes::Box(ui.pauseButton->gameObject()).center();
    ASSERT_TRUE(scene.character->allowJump);
    // Fed as pointer input at the button's centre and not through Click, because the question is
    // whether the same press also reaches the cat.
    world.input().FeedPointerDown(centre);
    // The press needs a frame of its own before the release, so that the game has a chance to
    // react to it. A jump would show as allowJump turning false.
    Frames(1);
    EXPECT_TRUE(scene.character->allowJump) << "tapping pause made the cat jump";
    world.input().FeedPointerUp(centre);
    Frames(2);
    EXPECT_TRUE(world.gameHeld());
    EXPECT_TRUE(scene.pauseGame->bg->activeSelf());
    EXPECT_EQ(scene.pauseGame->txtCount->text, "Paused");
    EXPECT_FALSE(ui.pauseButton->gameObject().activeInHierarchy());
    // Longer than the whole countdown, which is over within 4.5 seconds below, so the hold cannot
    // be ending on a timer.
    Seconds(5);
    EXPECT_TRUE(world.gameHeld()) << "held until the player comes back";
    // Compared exactly: a held game must not move the cat at all.
    EXPECT_EQ(scene.character->transform().position().y, cat.y);
    Click(ui.resumeButton);
    // 1.5 seconds lands inside the countdown and the 3 that follow take it past the end, so both
    // the waiting and the release are seen.
    Seconds(1.5f);
    EXPECT_NE(scene.pauseGame->txtCount->text.find("Game will return in"), std::string::npos);
    EXPECT_TRUE(world.gameHeld()) << "still counting";
    Seconds(3);
    EXPECT_FALSE(world.gameHeld());
    EXPECT_FALSE(scene.pauseGame->bg->activeSelf());
    EXPECT_TRUE(scene.controller->started);
    // One more is allowed because the run is moving again for the last part of the wait and may
    // bring its next block.
    EXPECT_LE(scene.controller->blocks.size(), blocks + 1) << "the pause brings no extra block";
}

}  // namespace

namespace {

TEST_F(RunFeedbackTest, AKnockedOffCatTumblesAwayFromTheBlockAndComesBackOnAContinue) {
    Build();
    Click(ui.home->startBtn);
    Seconds(1);
    AnimationPlayer* picture = scene.character->anim;
    ASSERT_NE(picture, nullptr);
    // The picture has its own transform, apart from the character's body. The tumble may move only
    // the picture, which is why both positions are noted.
    engine::Transform& look = picture->transform();
    engine::Vec3 rest = look.localPosition();
    engine::Vec3 body = scene.character->transform().position();
    engine::Camera* camera = engine::Camera::main();
    engine::Vec3 cameraRest = camera->transform().position();
    // Starting the losing animation is all it takes to set off the throw, the spin and the camera
    // shake; no collision is needed.
    picture->SetAnimationCleanStart("lose_R", false);  // hit from the left
    float cameraMoved = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        cameraMoved = std::max(cameraMoved, (camera->transform().position() - cameraRest).xy().Length());
    }
    EXPECT_GT(look.localPosition().x, rest.x + 0.2f) << "thrown to the right, away from the block";
    EXPECT_NE(look.localRotation(), 0.f) << "spinning";
    EXPECT_GT(cameraMoved, 0.02f) << "a short camera shake";
    Seconds(1.5f);
    EXPECT_LT(look.localPosition().y, rest.y - 2) << "falling out of the view";
    // The picture has fallen more than 2 units by now, yet the body has kept its x position.
    EXPECT_NEAR(scene.character->transform().position().x, body.x, 1e-3) << "the body is the round's";
    // Any offset or rotation left over from the tumble would show the cat away from its body in
    // the continued run, so both must be back within one frame.
    picture->SetAnimation("start", false);  // a continue
    Frames(1);
    EXPECT_NEAR((look.localPosition() - rest).Length(), 0, 1e-4);
    EXPECT_EQ(look.localRotation(), 0.f);
}

}  // namespace
