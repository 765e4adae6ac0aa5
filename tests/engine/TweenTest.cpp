/*
 * Checks that tweens move values over time, end, loop, and can be killed. A tween reads its start
 * through a getter and writes through a setter, while the world's tween manager advances it as the
 * fixture steps time. Seconds that overshoot a duration slightly leave room for the frame step.
 * Completion callbacks and activeCount tell a tween that finished from one that was killed or is
 * still running.
 */
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
class TweenTest : public WorldFixture {
protected:
    float value = 0;
    // Tweens the fixture's value from whatever it holds when the tween begins. Both lambdas
    // capture this, so the tween must not be advanced after the fixture is gone.
    TweenPtr ValueTo(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};
}  // namespace

TEST_F(TweenTest, ReachesTheEndAfterItsDurationAndCompletesOnce) {
    int completions = 0;
    ValueTo(10, 1)->OnComplete([&] { ++completions; });
    Seconds(0.5f);
    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so the value is near 7.5.
    EXPECT_GT(value, 5) << "out-quad runs ahead of linear at half time";
    EXPECT_LT(value, 10);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world.tweens().activeCount(), 0);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    // Walks the enum by number, so every value from Linear to InOutBounce must be a valid ease;
    // one placed outside that span is not tested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1) << "back overshoots";
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItPasses) {
    value = 3;
    ValueTo(5, 1)->SetDelay(0.5f).SetEase(Ease::Linear);
    value = 4;  // the start value is read when the delay ends
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(value, 4);
    // One second has passed in all, half of it delay, so the linear tween is halfway from 4 to 5.
    Seconds(0.6f);
    EXPECT_NEAR(value, 4.5f, 0.05f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndInfiniteLoopsNeverComplete) {
    ValueTo(1, 1)->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Seconds(1.5f);
    // The first loop ended at 1 after one second, and half of the way back leaves 0.5.
    EXPECT_NEAR(value, 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(value, 0) << "two yo-yo loops end at the start";

    bool completed = false;
    value = 0;
    // A loop count of -1 repeats without end, so the tween is still active after 20 passes of 0.25
    // seconds.
    ValueTo(1, 0.25f)->SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Seconds(5);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().activeCount(), 1);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    float realValue = 0;
    ValueTo(1, 1)->SetEase(Ease::Linear);
    Tweens::To<float>([&] { return realValue; }, [&](float v) { realValue = v; }, 1, 1)->SetUpdate(true);
    Time::SetTimeScale(0);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FLOAT_EQ(realValue, 1);
}

TEST_F(TweenTest, KillAllStopsEverythingWithoutCompleting) {
    int completions = 0;
    ValueTo(1, 1)->OnComplete([&] { ++completions; });
    Tweens::DelayedCall(0.1f, [&] { ++completions; });
    // Both the tween and the delayed call are still pending at this point, so either one
    // completing later would be counted.
    Seconds(0.05f);
    Tweens::KillAll();
    Seconds(2);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 1);
    EXPECT_EQ(world.tweens().activeCount(), 0);
}

TEST_F(TweenTest, KillTargetLeavesOtherTargetsAlone) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    Tweens::MoveX(a->transform(), 10, 1);
    Tweens::MoveX(b->transform(), 10, 1);
    Seconds(0.5f);
    // Kill matches on the address of the transform, the target MoveX was given, and returns how
    // many tweens it ended.
    EXPECT_EQ(Tweens::Kill(&a->transform()), 1);
    float stoppedAt = a->transform().position().x;
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(a->transform().position().x, stoppedAt);
    EXPECT_FLOAT_EQ(b->transform().position().x, 10);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    auto* a = GameObject::Create("a");
    bool completed = false;
    Tweens::Scale(a->transform(), 2, 1)->OnComplete([&] { completed = true; });
    Seconds(0.2f);
    // The second argument asks for completion: the end value is written and OnComplete runs before
    // Kill returns.
    Tweens::Kill(&a->transform(), true);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 2);
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
    auto* a = GameObject::Create("a");
    bool completed = false;
    Tweens::Move(a->transform(), {5, 5, 0}, 1)->OnComplete([&] { completed = true; });
    Seconds(0.2f);
    // No Kill is called; the manager has to drop the tween itself and must not write to the
    // destroyed transform or report completion.
    Destroy(a);
    Seconds(1.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().activeCount(), 0);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterTheDelay) {
    int calls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Seconds(0.45f);
    EXPECT_EQ(calls, 0);
    Seconds(0.1f);
    EXPECT_EQ(calls, 1);
    Seconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    int chained = 0;
    // The callback changes the manager's set of tweens while the manager is advancing them, first
    // by adding and then by clearing.
    ValueTo(1, 0.2f)->OnComplete([&] {
        Tweens::DelayedCall(0.1f, [&] { ++chained; });
        Tweens::KillAll();
    });
    Seconds(1);
    EXPECT_EQ(chained, 0) << "the clear inside the callback also takes the new tween";
    ValueTo(2, 0.2f)->OnComplete([&] { Tweens::DelayedCall(0.1f, [&] { ++chained; }); });
    // Without the clear the chain needs 0.2 + 0.1 = 0.3 seconds, well within this second.
    Seconds(1);
    EXPECT_EQ(chained, 1);
}
