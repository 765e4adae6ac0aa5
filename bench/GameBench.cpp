// The game itself, headless: how much faster than real time a classic run with the perfect bot
// plays, one frame of a 300-block gravity tower with combo effects, one of a 500-block classic
// tower, and start-up to the first
// frame of the loading screen. Each is printed as a ratio to a baseline from the same run.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/storage/Preferences.h"
#include "progress/DataManager.h"
#include "round/FailPopup.h"
#include "round/GameController.h"
#include "scenes/Bot.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayScene.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;

// A data folder of the benchmark's own, so no player's record is touched.
class ScratchData {
public:
    ScratchData() {
        folder_ = std::filesystem::temp_directory_path() / ("tofu_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        Preferences::CloseShared();
        Preferences::SetDataDirectory(folder_);
    }
    ~ScratchData() {
        Preferences::CloseShared();
        Preferences::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

Bot& AddBot(int untilScore) {
    auto* bot = GameObject::Create("Bot")->AddComponent<Bot>();
    bot->mode = BotMode::Perfect;
    bot->untilScore = untilScore;
    bot->startRuns = true;
    return *bot;
}

// Simulated seconds of a classic run per iteration; the ratio to real time is the counter.
void ClassicRunWithPerfectBot(benchmark::State& state) {
    ScratchData data;
    double simulated = 0;
    for (auto _ : state) {
        World world;
        DataManager::Instance().playerData.currentlyClassicMode = true;
        GameplayScene::Build();
        AddBot(40);
        GameController* controller = nullptr;
        for (int frame = 0; frame < 60 * 600; ++frame) {
            world.Step(kFrame);
            simulated += kFrame;
            controller = GameController::Instance();
            if (controller && controller->failPopup && controller->failPopup->IsShowing()) break;
        }
    }
    state.counters["simulated_per_real"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

// One frame of a run under way, combos chaining, on a tower of initialBlocks.
void TallTowerFrame(benchmark::State& state, bool classic, int initialBlocks) {
    ScratchData data;
    World world;
    DataManager::Instance().playerData.currentlyClassicMode = classic;
    GameplaySceneDef def;
    def.initialBlocks = initialBlocks;
    GameplayScene::Build(def);
    AddBot(100000);
    for (int i = 0; i < 60 * 12; ++i) world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
}

// A gravity run whose tower is 300 blocks high.
void TallGravityTowerFrame(benchmark::State& state) { TallTowerFrame(state, false, 300); }

// A classic run on 500 blocks: landed classic blocks settle into static bodies, so this is the
// tower a long classic run builds.
void TallClassicTowerFrame(benchmark::State& state) { TallTowerFrame(state, true, 500); }

void EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.Step(kFrame);
}

// From nothing to the first frame of the loading screen (no services: they start elsewhere).
void StartUpToFirstFrame(benchmark::State& state) {
    ScratchData data;
    for (auto _ : state) {
        World world;
        GameScenes::Register();
        world.LoadScene("Loading");
        world.Step(kFrame);
        world.Step(kFrame);
    }
}

void EmptyWorldLifetime(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        world.Step(kFrame);
    }
}
}  // namespace

BENCHMARK(ClassicRunWithPerfectBot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TallGravityTowerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TallClassicTowerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EmptyWorldLifetime)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Log::SetPrintLevel(LogLevel::Error);
    DataManager::onFatalDataError = [](const std::string& error) { std::fprintf(stderr, "%s\n", error.c_str()); };
    return RunWithRatios(argc, argv,
                         "the game headless (goals: a run at least 300x real time, shown above as simulated_per_real; "
                         "a 300-block gravity and a 500-block classic frame under 1 ms; start-up under 300 ms)",
                         {{"TallGravityTowerFrame", "EmptyFrame"}, {"TallClassicTowerFrame", "EmptyFrame"}, {"StartUpToFirstFrame/iterations:5", "EmptyWorldLifetime"}});
}
