// The game itself, headless: how much faster than real time a classic run with the perfect bot
// plays, one frame of a 300-block gravity tower with combo effects, one of a 500-block classic
// tower, and start-up to the first
// frame of the loading screen. Each is printed as a ratio to a baseline from the same run.
// The whole program is measured too, as a user starts it: three runs to 1000 in each mode with
// the perfect bot, start-up included, beside the bare in-process run; and its memory over 1000
// runs in a row, and the size of the game's sound on disk.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "ChildProcess.h"
#include "RatioReporter.h"

#include <fmt/format.h>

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

// Times faster than real time, by case, for the summary.
std::map<std::string, double> speeds;
std::string memoryLine;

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

// Simulated seconds of a run per iteration, in-process with no renderer, no loading scene and no
// services: the bare run. The ratio to real time is the counter.
void BareRun(benchmark::State& state, bool classic) {
    ScratchData data;
    double simulated = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        World world;
        DataManager::Instance().playerData.currentlyClassicMode = classic;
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
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["simulated_per_real"] = simulated / wall;
    speeds[classic ? "bare classic" : "bare gravity"] = simulated / wall;
}

void ClassicRunWithPerfectBot(benchmark::State& state) { BareRun(state, true); }
void GravityRunWithPerfectBot(benchmark::State& state) { BareRun(state, false); }

std::string ScratchFolder(const char* what) {
    return (std::filesystem::temp_directory_path() / ("tofu_bench_" + std::string(what) + std::to_string(::getpid())))
        .string();
}

// "headless run: F frames, S s simulated, N runs finished"
double SimulatedSeconds(const std::string& output) {
    auto at = output.rfind("headless run: ");
    if (at == std::string::npos) return 0;
    auto comma = output.find(", ", at);
    return comma == std::string::npos ? 0 : std::atof(output.c_str() + comma + 2);
}

// The program as a user runs it: three runs to 1000 with the perfect bot, start-up included.
void WholeProgram(benchmark::State& state, const char* mode) {
    std::string folder = ScratchFolder(mode);
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        ChildRun run = RunChild({TOFU_APP, "--headless", "--bot", "perfect", "--runs", "3", "--bot-until", "1000",
                                 "--mode", mode, "--seed", "1", "--max-seconds", "4000", "--data-dir", folder});
        if (run.exitCode != 0) state.SkipWithError(("tofuhop exited with " + std::to_string(run.exitCode)).c_str());
        simulated += SimulatedSeconds(run.output);
        wall += run.wallSeconds;
    }
    std::filesystem::remove_all(folder);
    state.counters["simulated_per_real"] = wall > 0 ? simulated / wall : 0;
    speeds[std::string("program ") + mode] = wall > 0 ? simulated / wall : 0;
}

void WholeProgramClassic(benchmark::State& state) { WholeProgram(state, "classic"); }
void WholeProgramGravity(benchmark::State& state) { WholeProgram(state, "gravity"); }

int CountRunEnds(const std::string& trace) {
    std::ifstream in(trace);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) count += line.find("\"run_end\"") != std::string::npos;
    return count;
}

// Resident memory across 1000 short runs in one process: after the first 100 it should stay flat.
// Sampled once 100 runs have ended and last while the 1000th is under way: once it ends the
// process quits, and memory freed on the way out would read as shrinking.
void ThousandRunsMemory(benchmark::State& state) {
    std::string folder = ScratchFolder("memory");
    std::string trace = folder + ".trace";
    long afterHundred = 0, last = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        afterHundred = 0;
        last = 0;
        bool quitting = false;
        ChildRun run = RunChild({TOFU_APP, "--headless", "--bot", "perfect", "--runs", "1000", "--bot-until", "2",
                                 "--mode", "classic", "--seed", "1", "--max-seconds", "40000", "--data-dir", folder, "--trace", trace},
                                0.05, [&](double, long kb) {
                                    if (quitting) return;
                                    int ended = CountRunEnds(trace);
                                    if (!afterHundred && ended >= 100) afterHundred = kb;
                                    if (ended >= 1000) quitting = true;
                                    else last = kb;
                                });
        if (run.exitCode != 0) state.SkipWithError("tofuhop failed");
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove(trace);
    double growth = afterHundred > 0 ? 100.0 * (last - afterHundred) / afterHundred : 0;
    state.counters["rss_growth_percent"] = growth;
    memoryLine = fmt::format("  RSS after 100 runs {:.1f} MB, after 1000 runs {:.1f} MB: {:+.2f} % (goal: within 1 %)",
                             afterHundred / 1024.0, last / 1024.0, growth);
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

// Bytes and files of the built clip folder.
std::pair<std::uintmax_t, int> SoundOnDisk() {
    std::uintmax_t bytes = 0;
    int files = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(TOFU_CLIP_DIR, error)) {
        if (!entry.is_regular_file()) continue;
        bytes += entry.file_size();
        ++files;
    }
    return {bytes, files};
}

void EmptyWorldLifetime(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        world.Step(kFrame);
    }
}
}  // namespace

BENCHMARK(ClassicRunWithPerfectBot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GravityRunWithPerfectBot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WholeProgramClassic)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(WholeProgramGravity)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ThousandRunsMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TallGravityTowerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TallClassicTowerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EmptyWorldLifetime)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Log::SetPrintLevel(LogLevel::Error);
    DataManager::onFatalDataError = [](const std::string& error) { std::fprintf(stderr, "%s\n", error.c_str()); };
    int code = RunWithRatios(argc, argv,
                             "the game headless (goals: a 300-block gravity and a 500-block classic frame under 1 ms; "
                             "start-up under 300 ms)",
                             {{"TallGravityTowerFrame", "EmptyFrame"},
                              {"TallClassicTowerFrame", "EmptyFrame"},
                              {"StartUpToFirstFrame/iterations:5", "EmptyWorldLifetime"}});
    std::printf("\ntimes real time (goals: the whole program at least 600x classic, 400x gravity)\n");
    for (const char* mode : {"classic", "gravity"}) {
        auto program = speeds.find(std::string("program ") + mode);
        auto bare = speeds.find(std::string("bare ") + mode);
        if (program == speeds.end() || bare == speeds.end() || bare->second <= 0) continue;
        std::printf("  %-8s program x%7.0f   bare run x%7.0f   program / bare %.2f\n", mode, program->second,
                    bare->second, program->second / bare->second);
    }
    if (!memoryLine.empty()) std::printf("\nmemory over 1000 headless runs\n%s\n", memoryLine.c_str());
    const auto [soundBytes, soundFiles] = SoundOnDisk();
    std::printf("\nsound on disk\n  %d clips, %.2f MB: x%.2f of the 3 MB goal\n", soundFiles, soundBytes / 1e6,
                soundBytes / 3e6);
    return code;
}
