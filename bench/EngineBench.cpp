// One engine frame under typical loads, each reported as a ratio to an empty frame of the same run.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;

class Spinner : public Component {
public:
    // At 90 degrees a second, a delta of 1/60 s turns the object 1.5 degrees, so its transform
    // really changes on each update and the load is more than an empty call.
    void Update() override { transform().SetLocalRotation(transform().localRotation() + 90 * Time::deltaTime()); }
};

class Waiter : public Component {
public:
    void Start() override { StartSequence(Loop()); }

private:
    // Never finishes: the sequence sleeps for 0.05 s, about three frames at 60 a second, counts,
    // and sleeps again. All the waiters start together, so the frame time averages frames that
    // only wait with frames that resume them.
    Sequence Loop() {
        for (;;) {
            co_await Wait::Seconds(0.05f);
            ++ticks_;
        }
    }
    int ticks_ = 0;
};

// Shared by all cases. The caller fills the world first; the ten steps here are off the clock, so
// one-off start work doesn't count towards the frame time.
void RunFrames(benchmark::State& state, World& world) {
    for (int i = 0; i < 10; ++i) world.Step(kFrame);  // settle: starts, first bodies
    for (auto _ : state) world.Step(kFrame);
}

void EmptyFrame(benchmark::State& state) {
    World world;
    RunFrames(state, world);
}

void ThousandUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    RunFrames(state, world);
}

void TwoHundredSequences(benchmark::State& state) {
    World world;
    for (int i = 0; i < 200; ++i) GameObject::Create("waiter")->AddComponent<Waiter>();
    RunFrames(state, world);
}

void TwoHundredTweens(benchmark::State& state) {
    World world;
    for (int i = 0; i < 200; ++i) {
        auto* object = GameObject::Create("tweened");
        // The library chooses how many frames to run, which can go far past one pass of 2, so the
        // tween has to repeat to remain a load.
        Tweens::Move(object->transform(), {5, 5, 0}, 2)->SetLoops(-1, LoopType::Yoyo);
    }
    RunFrames(state, world);
}

void TwoHundredRestingBodies(benchmark::State& state) {
    World world;
    auto* floor = GameObject::Create("floor");
    floor->AddComponent<BoxCollider2D>()->SetSize({100, 1});
    for (int i = 0; i < 200; ++i) {
        auto* body = GameObject::Create("box");
        // Fifty columns by four rows: box 0 sits at (-45, 1), box 49 at (43.2, 1) and box 199 at
        // (43.2, 4.6). The row spans 88.2, less than the floor's width of 100.
        body->transform().SetPosition({-45 + (i % 50) * 1.8f, 1 + (i / 50) * 1.2f, 0});
        body->AddComponent<Rigidbody2D>();
        body->AddComponent<BoxCollider2D>();
    }
    // 300 steps are five simulated seconds, spent before timing so that falling and first contacts
    // stay out of the result.
    for (int i = 0; i < 300; ++i) world.Step(kFrame);  // let them come to rest
    RunFrames(state, world);
}

}  // namespace

BENCHMARK(EmptyFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(ThousandUpdates)->Unit(benchmark::kNanosecond);
BENCHMARK(TwoHundredSequences)->Unit(benchmark::kNanosecond);
BENCHMARK(TwoHundredTweens)->Unit(benchmark::kNanosecond);
BENCHMARK(TwoHundredRestingBodies)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    Log::SetPrintLevel(LogLevel::Error);
    // The names must match the registered functions: a pair with either side not run, for example
    // because of a filter, is left out of the summary.
    return RunWithRatios(argc, argv, "per frame, as a ratio to an empty frame (goal: under 0.5 ms a frame on one core)",
                         {{"ThousandUpdates", "EmptyFrame"},
                          {"TwoHundredSequences", "EmptyFrame"},
                          {"TwoHundredTweens", "EmptyFrame"},
                          {"TwoHundredRestingBodies", "EmptyFrame"}});
}
