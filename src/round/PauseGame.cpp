/*
 * Two ways into one overlay share the ThreeTwoOneGo coroutine and differ in what follows it:
 * Countdown starts the run and brings a rocket or a block, while CountBackIn lets the held game
 * go. held_ lasts from the player's pause to the end of that countdown, counting_ only while the
 * numbers and GO are shown.
 */
#include "round/PauseGame.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/Spawner.h"
#include "round/TextLabel.h"

using namespace engine;

void PauseGame::OnPauseGame() { StartSequence(Countdown()); }

bool PauseGame::IsPaused() const { return held_ || counting_; }

void PauseGame::HoldByPlayer() {
    // Ignored while already held or counting, so a second tap does not hold the world twice.
    if (IsPaused()) return;
    held_ = true;
    World::Current().HoldGame();
    if (bg) bg->SetActive(true);
    if (txtCount) txtCount->text = "Paused";
    if (resumeBtn) resumeBtn->SetActive(true);
}

void PauseGame::ReleaseByPlayer() {
    // held_ stays true until the countdown is over, so counting_ is what turns down another
    // release in the meantime.
    if (!held_ || counting_) return;
    if (resumeBtn) resumeBtn->SetActive(false);
    StartSequence(CountBackIn());
}

void PauseGame::OnDisable() {
    // A scene going away with the game held lets it go.
    if (held_) World::Current().ReleaseGame();
    held_ = false;
    counting_ = false;
}

Sequence PauseGame::ThreeTwoOneGo() {
    counting_ = true;
    if (bg) bg->SetActive(true);
    for (int n = 3; n >= 1; --n) {
        if (txtCount) txtCount->text = fmt::format("Game will return in \r\n<size=150>{}</size>", n);
        // Waits in real time, because CountBackIn runs this while the game is still held.
        co_await Wait::Realtime(1);
    }
    if (txtCount) txtCount->text = "<size=150>GO</size>";
    co_await Wait::Realtime(1);
    if (bg) bg->SetActive(false);
    counting_ = false;
}

Sequence PauseGame::CountBackIn() {
    co_await ThreeTwoOneGo();
    held_ = false;
    World::Current().ReleaseGame();
}

Sequence PauseGame::Countdown() {
    co_await ThreeTwoOneGo();
    GameController* controller = GameController::Instance();
    if (!controller) co_return;
    controller->started = true;
    // A ballooned run goes on with the rocket instead of a block; if there is no character, the
    // spawner branch is tried.
    if (controller->ballooned && controller->character) {
        controller->character->RocketBuff();
    } else if (controller->spawner) {
        controller->spawner->SpawnBlock(false);
    }
}
