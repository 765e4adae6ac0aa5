/*
 * Works out the button's visibility afresh every frame from the round and pause state; a missing
 * controller or pause object hides it.
 */
#include "ui/RunPauseButton.h"

#include "engine/GameObject.h"
#include "round/GameController.h"
#include "round/PauseGame.h"

void RunPauseButton::LateUpdate() {
    if (!button) return;
    GameController* controller = GameController::Instance();
    bool wanted = controller && controller->started && pause && !pause->IsPaused();
    if (button->activeSelf() != wanted) button->SetActive(wanted);
}
