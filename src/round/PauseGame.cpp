#include "round/PauseGame.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/Spawner.h"
#include "round/TextLabel.h"

using namespace engine;

void PauseGame::OnPauseGame() { StartSequence(Countdown()); }

Sequence PauseGame::Countdown() {
    if (bg) bg->SetActive(true);
    for (int n = 3; n >= 1; --n) {
        if (txtCount) txtCount->text = fmt::format("Game will return in \r\n<size=150>{}</size>", n);
        co_await Wait::Realtime(1);
    }
    if (txtCount) txtCount->text = "<size=150>GO</size>";
    co_await Wait::Realtime(1);
    if (bg) bg->SetActive(false);
    GameController* controller = GameController::Instance();
    if (!controller) co_return;
    controller->started = true;
    if (controller->ballooned && controller->character) {
        controller->character->RocketBuff();
    } else if (controller->spawner) {
        controller->spawner->SpawnBlock(false);
    }
}
