#pragma once
#include <string>

#include "ui/BasePanel.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
class ToggleBtn;

// Music, sound effects and vibration, each an on/off switch that takes effect at once and is kept
// in the player record.
class SettingPopup : public BasePanel {
public:
    engine::ui::Button* closeBtn = nullptr;     // scene
    ToggleBtn* toggleBgm = nullptr;             // scene
    ToggleBtn* toggleSfx = nullptr;             // scene
    ToggleBtn* toggleVib = nullptr;             // scene
    engine::ui::RectTransform* popup = nullptr; // scene: the frame

    void Awake() override;
    void Show() override;
    void Hide() override;

private:
    void OnMusic(bool on);
    void OnSound(bool on);
    void OnVibration(bool on);
};
