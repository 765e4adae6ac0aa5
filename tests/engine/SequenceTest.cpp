/*
 * Checks how coroutines started on a component are run, paused and ended by the world's frames.
 * Each test starts a sequence on a component, steps the fixture's world with Frames or Seconds,
 * and reads what the coroutine wrote into locals of the test. The first stretch of a sequence runs
 * inside StartSequence and later stretches run during frames, so expected counts include that
 * first run. The locals are shared by reference and must outlive the last resume.
 */
#include <vector>

#include "support/WorldFixture.h"

using namespace engine;

namespace {
class Owner : public Component {};

// Logs 0 before its single wait and 1 after it, so a log of size 1 means still waiting and size 2
// means finished. The log is held by reference across the wait.
Sequence Steps(std::vector<int>& log, SequenceWait::Kind kind, float seconds) {
    log.push_back(0);
    if (kind == SequenceWait::Kind::GameTime) co_await Wait::Seconds(seconds);
    else co_await Wait::Realtime(seconds);
    log.push_back(1);
}

// Never ends by itself. It counts before it waits, so after n frames of running the counter is n +
// 1: one from StartSequence and one per frame.
Sequence Count(int& frames) {
    for (;;) {
        ++frames;
        co_await Wait::NextFrame();
    }
}

class SequenceTest : public WorldFixture {
protected:
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
};
}  // namespace

TEST_F(SequenceTest, RunsUntilTheFirstWaitAtOnce) {
    std::vector<int> log;
    owner->StartSequence(Steps(log, SequenceWait::Kind::GameTime, 1));
    EXPECT_EQ(log, (std::vector<int>{0}));
}

TEST_F(SequenceTest, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeGoesOn) {
    std::vector<int> game, real;
    owner->StartSequence(Steps(game, SequenceWait::Kind::GameTime, 0.5f));
    owner->StartSequence(Steps(real, SequenceWait::Kind::RealTime, 0.5f));
    Time::SetTimeScale(0);
    // Two seconds is four times the wait, so only the zero time scale can keep the game log at one
    // entry.
    Seconds(2);
    EXPECT_EQ(game.size(), 1u) << "game time stands still";
    EXPECT_EQ(real.size(), 2u) << "real time does not";
    Time::SetTimeScale(1);
    // The frozen time must not count towards the wait: it still needs its 0.5 seconds now, and 0.6
    // leaves room for the frame step.
    Seconds(0.6f);
    EXPECT_EQ(game.size(), 2u);
}

TEST_F(SequenceTest, GameTimeWaitMatchesItsDuration) {
    std::vector<int> log;
    owner->StartSequence(Steps(log, SequenceWait::Kind::GameTime, 1));
    // The two runs bracket the one second wait: 0.95 is short of it, and 0.95 + 0.1 = 1.05 is past
    // it.
    Seconds(0.95f);
    EXPECT_EQ(log.size(), 1u);
    Seconds(0.1f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrameStartingNextFrame) {
    int frames = 0;
    owner->StartSequence(Count(frames));
    EXPECT_EQ(frames, 1);
    Frames(5);
    EXPECT_EQ(frames, 6);
}

TEST_F(SequenceTest, DeactivatingOrDestroyingTheObjectStopsItsSequences) {
    int frames = 0;
    SequenceHandle handle = owner->StartSequence(Count(frames));
    Frames(2);
    owner->gameObject().SetActive(false);
    Frames(3);
    // One count at the start plus two frames; the three frames after deactivation add nothing.
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(handle.IsRunning());
    owner->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(frames, 3) << "a stopped sequence does not come back";

    int other = 0;
    owner->StartSequence(Count(other));
    Destroy(&owner->gameObject());
    Frames(3);
    // Only the count made inside StartSequence is left, because no frame ran between the start and
    // Destroy.
    EXPECT_EQ(other, 1);
    EXPECT_EQ(world.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StopByHandleAndStopAll) {
    int a = 0, b = 0, c = 0;
    SequenceHandle first = owner->StartSequence(Count(a));
    owner->StartSequence(Count(b));
    Owner* stranger = GameObject::Create("stranger")->AddComponent<Owner>();
    stranger->StartSequence(Count(c));
    owner->StopSequence(first);
    Frames(2);
    // The handle stops just the first of two sequences on the same component: a keeps its starting
    // count, while b reaches 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    owner->StopAllSequences();
    Frames(2);
    EXPECT_EQ(b, 3);
    // This one ran through both stretches of two frames: 1 + 2 + 2 = 5.
    EXPECT_EQ(c, 5) << "another component's sequences go on";
}

TEST_F(SequenceTest, UntilTakesNoFrameWhenAlreadyTrueAndWaitsOtherwise) {
    bool flag = true;
    int step = 0;
    // A lambda coroutine reaches its captures through the lambda object, so the lambda is kept in
    // a named local that lives as long as the sequence runs. A temporary would be gone at the
    // first resume.
    auto body = [&]() -> Sequence {
        co_await Wait::Until([&] { return flag; });
        step = 1;
        flag = false;
        co_await Wait::Until([&] { return flag; });
        step = 2;
    };
    owner->StartSequence(body());
    // The first Until was true and let the body run on within StartSequence; the second was false
    // and suspended it.
    EXPECT_EQ(step, 1);
    Frames(3);
    EXPECT_EQ(step, 1);
    flag = true;
    Frames(1);
    EXPECT_EQ(step, 2);
}

TEST_F(SequenceTest, AwaitingANestedSequenceResumesTheOuterOneAfterIt) {
    std::vector<int> log;
    auto inner = [&]() -> Sequence {
        log.push_back(1);
        co_await Wait::NextFrame();
        log.push_back(2);
    };
    auto outer = [&]() -> Sequence {
        log.push_back(0);
        // The inner sequence starts at once, in the same call, so 0 and 1 are both logged before
        // any frame. When it ends, the outer one goes on in that same frame, which is why 2 and 3
        // arrive together.
        co_await inner();
        log.push_back(3);
        co_await Wait::NextFrame();
        log.push_back(4);
    };
    owner->StartSequence(outer());
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(SequenceTest, EndOfFrameComesAfterTheRenderHook) {
    std::vector<std::string> order;
    world.onRender = [&] { order.push_back("render"); };
    auto body = [&]() -> Sequence {
        co_await Wait::EndOfFrame();
        order.push_back("end");
    };
    owner->StartSequence(body());
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"render", "end"}));
}

TEST_F(SequenceTest, ASequenceMayStopItselfOrDestroyItsObject) {
    int after = 0;
    auto selfStop = [&]() -> Sequence {
        co_await Wait::NextFrame();
        // The sequence is stopped while its own code is on the stack, so stopping has to cope with
        // a coroutine that is running rather than suspended.
        owner->StopAllSequences();
        co_await Wait::NextFrame();
        ++after;
    };
    owner->StartSequence(selfStop());
    Frames(3);
    EXPECT_EQ(after, 0);
    auto selfDestroy = [&]() -> Sequence {
        // This line runs inside StartSequence itself, before the call has returned a handle.
        Destroy(&owner->gameObject());
        co_await Wait::NextFrame();
        ++after;
    };
    owner->StartSequence(selfDestroy());
    Frames(3);
    EXPECT_EQ(after, 0);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    int frames = 0;
    owner->gameObject().SetActive(false);
    SequenceHandle handle = owner->StartSequence(Count(frames));
    EXPECT_FALSE(handle.IsRunning());
    // Not even the stretch before the first wait runs, unlike a start on an active object.
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(CountLog("inactive"), 1);
}

TEST_F(SequenceTest, WaitForAnotherSequence) {
    int frames = 0;
    bool done = false;
    auto limited = [&]() -> Sequence {
        for (int i = 0; i < 3; ++i) co_await Wait::NextFrame();
    };
    SequenceHandle first = owner->StartSequence(limited());
    auto waiter = [&]() -> Sequence {
        co_await Wait::For(first);
        done = true;
    };
    owner->StartSequence(waiter());
    owner->StartSequence(Count(frames));
    Frames(2);
    // The awaited sequence needs three frames, so the waiter is still suspended after two and done
    // by the fourth.
    EXPECT_FALSE(done);
    Frames(2);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, AHeldGameStandsStillAndSeesNoPointerWhileRealTimeGoesOn) {
    std::vector<int> game, real;
    owner->StartSequence(Steps(game, SequenceWait::Kind::GameTime, 0.5f));
    owner->StartSequence(Steps(real, SequenceWait::Kind::RealTime, 0.5f));
    // Holds are counted: two calls need two releases, which the steps below check one at a time.
    world.HoldGame();
    world.HoldGame();
    world.input().FeedPointerDown({5, 5});
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the cover takes the press";
    EXPECT_TRUE(world.input().pressedThisFrame()) << "what covers the game still sees it";
    Seconds(1);
    EXPECT_EQ(game.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    world.ReleaseGame();
    Seconds(1);
    EXPECT_EQ(game.size(), 1u) << "held until every hold is released";
    world.ReleaseGame();
    Seconds(0.6f);
    EXPECT_EQ(game.size(), 2u);
    // The press came during the hold and was never released, so the game sees the button as held
    // once it runs again.
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(SequenceTest, ANamedConditionMayOwnSharedStateAcrossTheWait) {
    auto flag = std::make_shared<bool>(false);
    bool done = false;
    // The pointer is passed by value so that the coroutine keeps its own copy; the named condition
    // captures another.
    auto body = [&](std::shared_ptr<bool> shared) -> Sequence {
        auto ready = [shared] { return *shared; };
        co_await Wait::Until(ready);
        co_await Wait::Until(ready);  // already true: no frame passes
        co_await Wait::NextFrame();
        done = *shared;
    };
    owner->StartSequence(body(flag));
    Frames(2);
    *flag = true;
    Frames(3);
    EXPECT_TRUE(done);
    // Only the test's own pointer is left, which shows that the finished sequence destroyed its
    // parameter, the lambda and the stored condition.
    EXPECT_EQ(flag.use_count(), 1) << "the sequence let go of its copies";
}
