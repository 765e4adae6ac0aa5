#include "ui/FailPopupView.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "round/GameController.h"

void FailPopupView::OnEnable() {
    GameController* controller = GameController::Instance();
    if (!controller) return;
    int score = controller->score;
    int best = controller->BestScore();
    if (scoreTxt) scoreTxt->SetText(std::to_string(score));
    if (bestTxt) {
        bestTxt->SetText(score > best ? std::string("<color=#ff8fab><b>New best!</b></color>")
                                      : fmt::format("Best  <b>{}</b>", best));
    }
}
