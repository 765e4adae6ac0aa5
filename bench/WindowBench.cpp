// The game in a window, as a player sees it, beside an anchor measured in the same run: a window
// that only clears and presents at 60 frames a second through the same SDL renderer. Printed as
// ratios: CPU of the idle home screen and of a playing run to the anchor's (software GL on one
// thread for both), pixels covered per frame to the frame's own, and the longest frame after the
// loading screen to a 60 Hz frame.
// The collection and the store are then opened from home, and their first frames printed.
// Without a display, a virtual one (Xvfb) is started for the run.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The anchor: clear and present, capped at 60 frames a second, for some seconds.
int RunAnchor(double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!window || !renderer) return 1;
    Uint64 start = SDL_GetPerformanceCounter();
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while ((SDL_GetPerformanceCounter() - start) / frequency < seconds) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 48, 71, 94, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        double spent = (SDL_GetPerformanceCounter() - frameStart) / frequency;
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// A display for the run: the one there is, or a virtual one started here.
pid_t EnsureDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return 0;
    for (int number = 91; number < 120; ++number) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
        std::string name = ":" + std::to_string(number);
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        for (int wait = 0; wait < 50 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)); ++wait)
            usleep(100000);
        setenv("DISPLAY", name.c_str(), 1);
        return pid;
    }
    return -1;
}

struct FrameLine {
    long long frame = 0;
    double milliseconds = 0;
    double pixels = 0;
    long long draws = 0;
    double repainted = 0;
};

std::vector<FrameLine> ReadFrames(const std::string& path) {
    std::vector<FrameLine> frames;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        FrameLine line;
        std::istringstream fields(text);
        if (fields >> line.frame >> line.milliseconds >> line.pixels >> line.draws) {
            if (!(fields >> line.repainted)) line.repainted = line.pixels;
            frames.push_back(line);
        }
    }
    return frames;
}

// The frame of the trace's first "panel" line showing name, or -1.
long long PanelShown(const std::string& trace, const std::string& name) {
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"panel\"") == std::string::npos || line.find("\"" + name + "\"") == std::string::npos ||
            line.find("\"shown\":true") == std::string::npos)
            continue;
        auto f = line.find("\"frame\":");
        return f == std::string::npos ? -1 : std::atoll(line.c_str() + f + 8);
    }
    return -1;
}

// The trace's "scene" line for Gameplay: its frame and real time.
bool GameplayStart(const std::string& trace, long long& frame, double& seconds) {
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"scene\"") == std::string::npos || line.find("\"Gameplay\"") == std::string::npos) continue;
        auto t = line.find("\"t\":");
        auto f = line.find("\"frame\":");
        if (t == std::string::npos || f == std::string::npos) return false;
        seconds = std::atof(line.c_str() + t + 4);
        frame = std::atoll(line.c_str() + f + 8);
        return true;
    }
    return false;
}

// CPU share (1 = one core) between two moments of a run.
double CpuShare(const ChildRun& run, double from, double to) {
    auto at = [&run](double seconds) {
        auto it = std::lower_bound(run.cpu.begin(), run.cpu.end(), std::make_pair(seconds, 0.0));
        return it == run.cpu.end() ? run.cpu.back() : *it;
    };
    if (run.cpu.empty()) return 0;
    auto a = at(from), b = at(to);
    return b.first > a.first ? (b.second - a.second) / (b.first - a.first) : 0;
}

struct GameFigures {
    bool ok = false;
    double cpu = 0;            // share of a core once the home screen (or the run) is up
    double pixelsPerFrame = 0;
    double repaintedPerFrame = 0;
    double drawsPerFrame = 0;
    double longestAfterLoading = 0;  // milliseconds
    double firstFrames = 0;          // the longest of the first ten frames after the loading screen
    double switchFrame = 0;          // the loading screen's last frame, which builds the next scene
    int framesAfterLoading = 0;
    int framesOver33 = 0;            // frames after the loading screen longer than 33 ms
    // With screens opened: the longest of each one's first ten frames, milliseconds (-1: not opened).
    double collectionFrames = -1;
    double storeFrames = -1;
};

// The longest frame of the ten from a screen's opening, or -1 when it did not open.
double OpeningFrames(const std::vector<FrameLine>& frames, long long opened) {
    if (opened < 0) return -1;
    double longest = 0;
    for (const FrameLine& line : frames) {
        if (line.frame >= opened && line.frame < opened + 10) longest = std::max(longest, line.milliseconds);
    }
    return longest;
}

// fresh: a new data folder (nothing cached from an earlier session), else the last run's.
// screens: opened from the home screen one after the other, as a player would (--open).
// everyFrame: slow motion shown at every frame too (--every-frame).
GameFigures RunGame(bool playing, bool fresh, const std::string& screens = "", bool everyFrame = false) {
    std::string folder = (std::filesystem::temp_directory_path() / ("tofu_window_" + std::to_string(getpid()))).string();
    if (fresh) std::filesystem::remove_all(folder);
    std::string trace = folder + ".trace", frames = folder + ".frames";
    setenv("TOFU_FRAME_LOG", frames.c_str(), 1);
    std::vector<std::string> arguments = {TOFU_APP, "--max-seconds", "34", "--set", "houseAdsAutoClose=true",
                                          "--data-dir", folder, "--trace", trace, "--seed", "3"};
    if (playing) arguments.insert(arguments.end(), {"--bot", "perfect", "--mode", "classic", "--bot-until", "1000"});
    if (!screens.empty()) arguments.insert(arguments.end(), {"--open", screens});
    if (everyFrame) arguments.push_back("--every-frame");
    ChildRun run = RunChild(arguments, 0.25);
    unsetenv("TOFU_FRAME_LOG");
    GameFigures figures;
    long long gameplayFrame = 0;
    double gameplaySeconds = 0;
    if (run.exitCode == 0 && GameplayStart(trace, gameplayFrame, gameplaySeconds)) {
        figures.ok = true;
        // Measured from three seconds after the loading screen to a second before the end.
        double from = gameplaySeconds + 3, to = run.wallSeconds - 1;
        figures.cpu = CpuShare(run, from, to);
        int counted = 0;
        std::vector<FrameLine> lines = ReadFrames(frames);
        if (!screens.empty()) {
            figures.collectionFrames = OpeningFrames(lines, PanelShown(trace, "SkinPanel"));
            figures.storeFrames = OpeningFrames(lines, PanelShown(trace, "StorePanel"));
        }
        for (const FrameLine& line : lines) {
            if (line.frame == gameplayFrame) figures.switchFrame = std::max(figures.switchFrame, line.milliseconds);
            if (line.frame <= gameplayFrame) continue;
            figures.longestAfterLoading = std::max(figures.longestAfterLoading, line.milliseconds);
            ++figures.framesAfterLoading;
            if (line.milliseconds > 33) ++figures.framesOver33;
            if (line.frame <= gameplayFrame + 10) figures.firstFrames = std::max(figures.firstFrames, line.milliseconds);
            if (line.frame > gameplayFrame + 180) {
                figures.pixelsPerFrame += line.pixels;
                figures.repaintedPerFrame += line.repainted;
                figures.drawsPerFrame += line.draws;
                ++counted;
            }
        }
        if (counted) {
            figures.pixelsPerFrame /= counted;
            figures.repaintedPerFrame /= counted;
            figures.drawsPerFrame /= counted;
        }
    }
    std::filesystem::remove(trace);
    std::filesystem::remove(frames);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--anchor") return RunAnchor(std::atof(argv[2]));
    pid_t virtualDisplay = EnsureDisplay();
    if (virtualDisplay < 0) {
        std::printf("bench_window: no display and no Xvfb: skipped\n");
        return 0;
    }
    // Mesa's software GL (llvmpipe) on one thread for the anchor and the game alike: its worker
    // threads would spread the same work over many cores and make the shares noisy.
    setenv("LP_NUM_THREADS", "1", 0);
    std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // The anchor runs before and after the game, and the two are averaged: on a busy machine its
    // share drifts by a third from one run to the next.
    auto runAnchor = [&self] {
        ChildRun anchor = RunChild({self, "--anchor", "8"}, 0.25);
        return CpuShare(anchor, 2, anchor.wallSeconds - 1);
    };
    double anchorBefore = runAnchor();
    GameFigures idle = RunGame(false, true);
    GameFigures again = RunGame(false, false);  // a second session: the art comes from the disk cache
    GameFigures playing = RunGame(true, true);
    // For comparison: the home screen at rest with its slow breathing shown at every frame.
    GameFigures everyFrame = RunGame(false, false, "", true);
    // The collection and the store opened from home, fresh and again: their first frames.
    GameFigures screens = RunGame(false, true, "collection,store");
    GameFigures screensAgain = RunGame(false, false, "collection,store");
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("tofu_window_" + std::to_string(getpid())));
    double anchorAfter = runAnchor();
    double anchorCpu = (anchorBefore + anchorAfter) / 2;
    if (virtualDisplay > 0) {
        kill(virtualDisplay, SIGTERM);
        waitpid(virtualDisplay, nullptr, 0);
    }

    std::printf("the game in a window on %s (goals: idle home at most 3x the anchor's CPU, a run at most 4x, "
                "at most 3 frames of pixels a frame, no frame after loading over 33 ms)\n",
                std::getenv("DISPLAY"));
    std::printf("  anchor: clear and present at 60 fps      CPU %5.1f %% (before the game %.1f %%, after %.1f %%)\n",
                anchorCpu * 100, anchorBefore * 100, anchorAfter * 100);
    auto print = [&](const char* name, const GameFigures& figures) {
        if (!figures.ok) {
            std::printf("  %-8s did not reach the home screen\n", name);
            return;
        }
        std::printf("  %-8s CPU %5.1f %%  x%5.1f anchor   pixels/frame %7.0f  x%4.1f frame   draws/frame %4.0f\n", name,
                    figures.cpu * 100, anchorCpu > 0 ? figures.cpu / anchorCpu : 0, figures.pixelsPerFrame,
                    figures.pixelsPerFrame / (kWidth * kHeight), figures.drawsPerFrame);
        std::printf("  %-8s painted again (what changed) %7.0f pixels/frame  x%4.2f frame\n", name,
                    figures.repaintedPerFrame, figures.repaintedPerFrame / (kWidth * kHeight));
        std::printf("  %-8s longest frame after loading %6.1f ms  x%4.1f a 60 Hz frame (%d of %d over 33 ms; first ten "
                    "frames: %.1f ms; the loading screen's last, which builds the scene: %.1f ms)\n",
                    name, figures.longestAfterLoading, figures.longestAfterLoading / (1000.0 / 60), figures.framesOver33,
                    figures.framesAfterLoading, figures.firstFrames, figures.switchFrame);
    };
    print("idle", idle);
    print("again", again);
    print("playing", playing);
    print("unpaced", everyFrame);
    std::printf("  (unpaced: the home screen at rest again, with --every-frame: its slow motion shown at every frame; no goal)\n");
    auto printScreens = [&](const char* name, const GameFigures& figures) {
        if (!figures.ok) {
            std::printf("  %-8s did not reach the home screen\n", name);
            return;
        }
        std::printf("  %-8s longest frame after loading %6.1f ms (%d of %d over 33 ms); first ten frames of the "
                    "collection %.1f ms, of the store %.1f ms (-1: did not open)\n",
                    name, figures.longestAfterLoading, figures.framesOver33, figures.framesAfterLoading,
                    figures.collectionFrames, figures.storeFrames);
    };
    printScreens("screens", screens);
    printScreens("again", screensAgain);
    return 0;
}
