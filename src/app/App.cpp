/*
 * Runs the whole program from a parsed command line and returns its exit code. Run either handles
 * the reminder options and returns, or configures the process-wide services, builds the world,
 * registers scene listeners and loads the first scene before handing over to the window or
 * headless loop. The order matters: the data directory is set before preferences and reminders are
 * used, and the listeners are in place before any scene loads. Those listeners act when the scene
 * named Gameplay becomes active and share one counter of such scenes, while trace events count
 * finished runs.
 */
#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "app/SoundCheck.h"
#include "app/frontend/HeadlessRunner.h"
#include "engine/render/SvgSpriteSource.h"
#include "app/frontend/WindowRunner.h"
#include "scenes/RunArtAhead.h"
#include "screens/ScreenArtAhead.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/net/WebRequest.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/storage/Preferences.h"
#include "engine/render/SpriteCache.h"
#include "platform/ControllerVibrator.h"
#include "platform/DesktopLinkOpener.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopShareSheet.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/Settings.h"
#include "platform/ads/HouseAdsNetwork.h"
#include "platform/ads/HouseAdsSettings.h"
#include "progress/DataManager.h"
#include "round/Vibration.h"
#include "scenes/Bot.h"
#include "scenes/GameScenes.h"
#include "scenes/LoadingScene.h"
#include "screens/ScreenOpener.h"
#include "screens/share/SharePresser.h"
#include "screens/challenges/ChallengeStarter.h"
#include "services/EmbeddedServices.h"

namespace {

// The machine's offset from UTC now, so a --now start converts like the real local clock.
int LocalUtcOffset() {
    // tm_gmtoff is in seconds east of UTC and includes daylight saving, so UTC+1 gives 3600. The
    // offset is today's, even when --now names a date in another season.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

BotMode ToBotMode(const std::string& name) {
    if (name == "perfect") return BotMode::Perfect;
    if (name == "good") return BotMode::Good;
    if (name == "random") return BotMode::Random;
    return BotMode::None;
}

// The notch and home bar that --set safeAreaTop=... and its kin simulate.
engine::SafeAreaInsets SimulatedSafeArea() {
    const platform::Settings& settings = platform::Settings::Shared();
    return {settings.safeAreaTop, settings.safeAreaBottom, settings.safeAreaLeft, settings.safeAreaRight};
}

}  // namespace

App::App(CommandLine line) : line_(std::move(line)) {}

App::~App() {
    // The world is torn down while the services are still running. The trace observer captures
    // this, so it must be cleared before the App goes away.
    world_.reset();
    if (services_) services_->Stop();
    engine::Trace::SetObserver(nullptr);
    engine::Trace::Close();
}

int App::Run() {
    // The reminder options need no world, services or scenes, so they return before Configure.
    // Exit code 2 below means that a setting, the trace file or the requested challenge was
    // refused.
    if (line_.listReminders || line_.deliverReminders) return RunReminderCommand();
    if (!Configure()) return 2;
    world_ = MakeWorld();
    DeliverReminders();
    // Without --mode the saved choice stays. Otherwise "classic" stores true and "gravity" stores
    // false.
    if (!line_.mode.empty()) DataManager::Instance().playerData.currentlyClassicMode = line_.mode == "classic";
    if (!CheckChallenge()) return 2;
    RegisterScenes();
    WatchRuns();
    if (line_.soundCheck) {
        // Created before the first scene is loaded, so it has to be marked to survive scene
        // changes.
        engine::GameObject* check = engine::GameObject::Create("SoundCheck");
        engine::DontDestroyOnLoad(check);
        soundCheck_ = check->AddComponent<SoundCheck>();
    }
    world_->LoadScene(LoadingScene::Name);
    return line_.headless ? RunHeadless() : RunWindow();
}

bool App::Configure() {
    // One line per notable event by default; every step with --verbose.
    engine::Log::SetPrintLevel(line_.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    if (!line_.dataDir.empty()) engine::Preferences::SetDataDirectory(line_.dataDir);
    platform::Settings& settings = platform::Settings::Shared();
    // Nobody is there to close a test ad in a headless run.
    settings.houseAdsAutoClose = line_.headless;
    // The auto-close default is written before this loop so that a --set for it can still replace
    // it. One refused pair ends the start-up.
    for (auto& [key, value] : line_.settings) {
        if (!settings.Set(key, value)) return false;
    }
    settings.LoadEnvironment();
    if (!line_.trace.empty() && !engine::Trace::Open(line_.trace)) {
        std::fprintf(stderr, "cannot write the trace to %s\n", line_.trace.c_str());
        return false;
    }
    // Built from settings, so it has to come after they have all been applied.
    platform::InstallHouseAds(platform::HouseAdsSettings::From(settings));
    // A headless run has no desktop: nothing opens, nothing goes on the clipboard.
    platform::LinkOpener::Install(std::make_shared<platform::DesktopLinkOpener>(!line_.headless));
    platform::ShareSheet::Install(std::make_shared<platform::DesktopShareSheet>(!line_.headless));
    services_ = std::make_unique<EmbeddedServices>();
    services_->Start(line_.services, settings);
    DataManager::SetAudioDirectory(engine::AudioClipLibrary::DefaultFolder());
    // Static because SetCurrent receives its address; the source must outlive this call.
    static engine::SvgSpriteSource sprites;
    engine::ui::SpriteSource::SetCurrent(&sprites);
    return true;
}

std::unique_ptr<engine::Clock> App::MakeClock() const {
    engine::DateTime start;
    // A --now that parses starts a fixed clock at that local time. Text that does not parse only
    // causes a warning and ends at the system clock.
    if (!line_.now.empty() && engine::Clock::ParseDateTime(line_.now, start)) {
        return engine::FixedClock::AtLocal(start, LocalUtcOffset());
    }
    if (!line_.now.empty()) {
        engine::Log::Warning(fmt::format("--now '{}' is not a date-time; using the system clock", line_.now));
    } else if (line_.headless) {
        // Headless runs repeat exactly: the clock starts at the real time but only frames move it.
        engine::SystemClock system;
        return std::make_unique<engine::FixedClock>(system.UnixSeconds(), LocalUtcOffset());
    }
    return std::make_unique<engine::SystemClock>();
}

std::unique_ptr<engine::World> App::MakeWorld() const {
    engine::WorldOptions options;
    // seedGiven decides, not the value, so --seed 0 is a real, repeatable seed. Without one, the
    // low 32 bits of the steady clock's tick count vary the runs.
    options.seed = line_.seedGiven
                       ? line_.seed
                       : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    options.clock = MakeClock();
    return std::make_unique<engine::World>(std::move(options));
}

namespace {

std::shared_ptr<platform::DesktopNotifications> DesktopReminders(std::int64_t sessionStart) {
    auto icons = std::filesystem::path(engine::SpriteCache::Shared().assetsRoot()) / "app";
    return std::make_shared<platform::DesktopNotifications>(platform::ReminderSchedule::DefaultFile(),
                                                            std::make_shared<platform::FreedesktopNotifier>(),
                                                            icons, sessionStart);
}

}  // namespace

// Configure has not run on this path, so the data directory must be set here before the schedule
// is opened. With both options given, delivery comes first and the list shows the schedule as
// delivery left it.
int App::RunReminderCommand() {
    if (!line_.dataDir.empty()) engine::Preferences::SetDataDirectory(line_.dataDir);
    auto clock = MakeClock();
    auto reminders = DesktopReminders(clock->UnixSeconds());
    if (line_.deliverReminders) reminders->DeliverDue(clock->UnixSeconds());
    if (line_.listReminders) std::fputs(reminders->schedule().ToJsonLines(*clock).c_str(), stdout);
    return 0;
}

// Reminders that came due while the game was closed are shown as it starts.
void App::DeliverReminders() {
    std::int64_t now = world_->clock().UnixSeconds();
    auto reminders = DesktopReminders(now);
    reminders->DeliverDue(now);
    platform::LocalNotifications::Install(reminders);
}

void App::RegisterScenes() {
    GameScenes::Register();
    // The listeners hold their own share of the counter instead of capturing this, so they do not
    // depend on the App's lifetime.
    std::shared_ptr<int> scenes = gameplayScenes_;
    // Registered ahead of the bot and challenge listeners, which expect the counter to include the
    // scene being entered: they recognise the first gameplay scene by a count of 1.
    world_->AddActiveSceneChangedListener([scenes](engine::Scene*, engine::Scene* next) {
        if (next && next->name() == "Gameplay") ++*scenes;
    });
    OpenScreenOnce();
    StartChallengeOnce();
    if (line_.bot == "none") return;
    BotMode mode = ToBotMode(line_.bot);
    int until = line_.botUntil;
    bool buyContinue = line_.botContinue;
    // The bot has a seed of its own. Without --seed it is a constant, so the bot starts from the
    // same seed each time although the world's seed varies.
    unsigned seed = line_.seedGiven ? line_.seed : 12345u;
    bool challenge = line_.challengeKind != 0;
    world_->AddActiveSceneChangedListener([mode, until, buyContinue, seed, scenes, challenge](engine::Scene*, engine::Scene* next) {
        if (!next || next->name() != "Gameplay") return;
        // A new bot is created for each gameplay scene. With a challenge, the one in scene 1 gets
        // startRuns false and the one in scene 2 gets true, so play goes on after the challenge.
        auto* bot = engine::GameObject::Create("Bot")->AddComponent<Bot>();
        bot->mode = mode;
        bot->untilScore = until;
        // The first scene's run is the challenge: the bot plays it rather than pressing start.
        bot->startRuns = !(challenge && *scenes == 1);
        bot->closeLosePopup = true;
        bot->buyContinue = buyContinue;
        bot->Seed(seed);
    });
}

// --open: the first gameplay scene taps the screen's door once its home screen is up.
void App::OpenScreenOnce() {
    if (line_.open.empty()) return;
    // The flag is shared, so copies of the listener agree that the opening has been done. Later
    // gameplay scenes find it false and return.
    auto pending = std::make_shared<bool>(true);
    std::string screen = line_.open;
    bool share = line_.share;
    world_->AddActiveSceneChangedListener([pending, screen, share](engine::Scene*, engine::Scene* next) {
        if (!*pending || !next || next->name() != "Gameplay") return;
        *pending = false;
        engine::GameObject::Create("ScreenOpener")->AddComponent<ScreenOpener>()->screen = screen;
        if (share) engine::GameObject::Create("SharePresser")->AddComponent<SharePresser>();
    });
}

bool App::CheckChallenge() const {
    int kind = line_.challengeKind, level = line_.challengeLevel;
    if (kind == 0) return true;
    DataManager& data = DataManager::Instance();
    // A level must both exist in the kind's table and be unlocked. With levels 1 to 3 open, asking
    // for a scripted level 5 gets the "locked" message, while a level missing from the table is
    // reported as nonexistent whatever the progress.
    bool scripted = false;
    for (const ChallengeData& script : data.GetChallengeTable(kind)) scripted = scripted || script.id == level;
    int unlocked = data.playerData.UnlockedChallengeLevel(kind);
    if (!scripted) {
        std::fprintf(stderr, "--challenge %d:%d: that kind has no level %d\n", kind, level, level);
        return false;
    }
    if (level > unlocked) {
        std::fprintf(stderr, "--challenge %d:%d: that level is locked; levels 1 to %d of kind %d are open (win level %d first)\n",
                     kind, level, unlocked, kind, unlocked);
        return false;
    }
    return true;
}

// --challenge: the first gameplay scene starts it once its home screen is up.
void App::StartChallengeOnce() {
    if (line_.challengeKind == 0) return;
    int kind = line_.challengeKind, level = line_.challengeLevel;
    std::shared_ptr<int> scenes = gameplayScenes_;
    world_->AddActiveSceneChangedListener([scenes, kind, level](engine::Scene*, engine::Scene* next) {
        // Only a count of 1 passes, so returning to Gameplay after the challenge does not start it
        // again.
        if (!next || next->name() != "Gameplay" || *scenes != 1) return;
        auto* starter = engine::GameObject::Create("ChallengeStarter")->AddComponent<ChallengeStarter>();
        starter->type = kind;
        starter->id = level;
    });
}

void App::WatchRuns() {
    // Finished runs are counted from the trace's run_end events. Renaming that event would leave
    // finishedRuns_ at 0, and --runs would never be satisfied.
    engine::Trace::SetObserver([this](std::string_view event) {
        if (event == "run_end") ++finishedRuns_;
    });
}

bool App::ShouldStop() const {
    // During a sound check the component alone decides and --runs is ignored. A component that has
    // been destroyed counts as finished, so the loop cannot wait for it forever.
    if (soundCheck_) return soundCheck_.Get() == nullptr || soundCheck_->done();
    return line_.runs > 0 && finishedRuns_ >= line_.runs;
}

// What the game sends as it quits (the leaderboard push) gets its answer handled before the end.
void App::FinishRequestsSentAtQuit() {
    constexpr double kLongestSeconds = 3;
    // The wait is capped at three seconds so that a silent server cannot hold up the exit. Drain
    // runs even after a timeout, so that answers already queued for the main thread are still
    // handled.
    if (!engine::WebRequest::AwaitInFlight(kLongestSeconds)) {
        engine::Log::Warning("quit: requests still unanswered; they are dropped");
    }
    engine::MainThreadDispatcher::Drain();
}

int App::RunWindow() {
    engine::AudioBackend::Install(engine::MixerAudioBackend::OpenOrRecord());
    // Short vibrations become rumble on a connected game controller.
    static platform::ControllerVibrator vibrator;
    Vibration::SetVibrator([](long milliseconds) { vibrator.Vibrate(milliseconds); });
    frontend::WindowRunOptions options;
    options.maxSeconds = line_.maxSeconds;
    options.window.safeArea = SimulatedSafeArea();
    options.window.everyFrame = line_.everyFrame;
    options.window.placementFile = engine::Preferences::DataDirectory() / "window.txt";
    if (line_.soundCheck) options.stop = [this] { return ShouldStop(); };
    ScreenArtAhead screenArt;
    RunArtAhead runArt;  // first: Play is the likeliest tap
    // Screen art gets its turn only when the run art's Make returns false. Both makers are
    // captured by reference and so must stay alive until WindowRunner::Run returns.
    options.makeAhead = [&screenArt, &runArt](engine::Renderer& renderer, double seconds) {
        if (!runArt.Make(renderer, seconds)) screenArt.Make(renderer, seconds);
    };
    int code = frontend::WindowRunner::Run(*world_, options);
    FinishRequestsSentAtQuit();
    // The vibrator and audio backend are taken out only after the last answers have been handled,
    // since those handlers still run game code.
    Vibration::SetVibrator(nullptr);
    engine::AudioBackend::Install(nullptr);
    return code;
}

int App::RunHeadless() {
    frontend::HeadlessOptions options;
    options.dt = line_.dt;
    options.maxSeconds = line_.maxSeconds;
    options.width = line_.width;
    options.height = line_.height;
    options.safeArea = SimulatedSafeArea();
    if (!line_.screenshot.empty()) {
        options.screenshotPath = line_.screenshot;
        options.screenshotAt = line_.screenshotAt;
    }
    // A run count, a time limit or a sound check bounds the run. With none of these and no
    // screenshot, the limit becomes 60 simulated seconds; a screenshot alone leaves maxSeconds at
    // 0.
    bool bounded = line_.runs > 0 || line_.maxSeconds > 0 || line_.soundCheck;
    if (line_.runs > 0 || line_.soundCheck) options.stop = [this] { return ShouldStop(); };
    if (!bounded && line_.screenshot.empty()) {
        // An unbounded headless run would never end: default to one minute of play.
        options.maxSeconds = 60;
    }
    frontend::HeadlessResult result = frontend::HeadlessRunner::Run(*world_, options);
    // Quit has to be announced before the wait, because its handlers may send the very requests
    // being waited for.
    world_->SendApplicationQuit();
    FinishRequestsSentAtQuit();
    engine::Log::Info(fmt::format("headless run: {} frames, {:.1f} s simulated, {} runs finished", result.frames,
                                  result.seconds, finishedRuns_));
    return result.exitCode;
}
