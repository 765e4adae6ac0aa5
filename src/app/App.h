#pragma once
#include <memory>

#include "app/CommandLine.h"
#include "engine/Ref.h"

namespace engine {
class Clock;
class World;
}
class EmbeddedServices;
class SoundCheck;

// The game as a program: sets up data, services, sound and scenes from the command line, then
// plays in a window or runs headless.
class App {
public:
    explicit App(CommandLine line);
    ~App();
    int Run();

private:
    bool Configure();
    std::unique_ptr<engine::Clock> MakeClock() const;
    std::unique_ptr<engine::World> MakeWorld() const;
    int RunReminderCommand();
    void DeliverReminders();
    void RegisterScenes();
    void OpenScreenOnce();
    // --challenge: false, with the reason on standard error, when that level cannot be played.
    bool CheckChallenge() const;
    void StartChallengeOnce();
    void WatchRuns();
    int RunWindow();
    int RunHeadless();
    bool ShouldStop() const;
    static void FinishRequestsSentAtQuit();

    CommandLine line_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<EmbeddedServices> services_;
    engine::Ref<SoundCheck> soundCheck_;
    int finishedRuns_ = 0;
    std::shared_ptr<int> gameplayScenes_ = std::make_shared<int>(0);  // gameplay scenes loaded so far
    bool quitRequested_ = false;
};
