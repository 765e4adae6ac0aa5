#pragma once
#include "engine/Sequence.h"
#include "ui/BasePanel.h"

namespace engine::ui {
class Button;
}

// Asks for a rating and sends the player to the game's store page. The refusal appears a second
// after the popup, so it is not pressed by a tap meant for what was there before.
class RateUsPopup : public BasePanel {
public:
    engine::ui::Button* rateUsBtn = nullptr;    // scene
    engine::ui::Button* noThanksBtn = nullptr;  // scene

    void Awake() override;
    void Show() override;
    void Hide() override;
    void OnRateUs();

private:
    engine::Sequence ShowRefusalLater();
};
