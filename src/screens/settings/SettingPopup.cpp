/*
 * Connects three switches to the music, sound and vibration fields of the player record. Awake
 * copies the stored values into the switches and then listens for changes; each handler plays the
 * tap, stores the new value and emits a trace. Music also has to act on the track itself, so its
 * handler pauses, resumes or starts it.
 */
#include "screens/settings/SettingPopup.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "engine/audio/AudioSource.h"
#include "round/SeasonMusic.h"
#include "round/SoundController.h"
#include "ui/ToggleBtn.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

void Traced(const char* name, bool on) { Trace::Emit("setting", {{"name", name}, {"on", on}}); }

}  // namespace

void SettingPopup::Awake() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Hide(); });
    const PlayerData& record = DataManager::Instance().playerData;
    if (toggleBgm) {
        // The stored value is set before the listener is added, so filling in the switch can't run
        // the handler with its tap and trace. The other two switches follow the same order.
        toggleBgm->SetEnable(record.music);
        toggleBgm->onEnableChange.AddListener([this](bool on) { OnMusic(on); });
    }
    if (toggleSfx) {
        toggleSfx->SetEnable(record.sound);
        toggleSfx->onEnableChange.AddListener([this](bool on) { OnSound(on); });
    }
    if (toggleVib) {
        toggleVib->SetEnable(record.vibrations);
        toggleVib->onEnableChange.AddListener([this](bool on) { OnVibration(on); });
    }
}

void SettingPopup::OnMusic(bool on) {
    Ultils::PlayTap();
    DataManager::Instance().playerData.music = on;
    // With no sound controller only the record changes. Switching off pauses the track instead of
    // dropping its clip, which lets a later switch-on take the resume branch.
    if (SoundController* sound = SoundController::Instance()) {
        if (!on) {
            sound->PauseBGM();
        } else if (sound->sourceBGM && !sound->sourceBGM->clip()) {
            // Music was off since the game started, so none was ever chosen: the menu's starts now.
            SeasonMusic::Play();
        } else {
            sound->ResumeBGM();
        }
    }
    Traced("music", on);
}

// The tap of the press that turns effects off still sounds: the field is still on when it plays.
void SettingPopup::OnSound(bool on) {
    Ultils::PlayTap();
    DataManager::Instance().playerData.sound = on;
    Traced("sound", on);
}

void SettingPopup::OnVibration(bool on) {
    Ultils::PlayTap();
    DataManager::Instance().playerData.vibrations = on;
    Traced("vibrations", on);
}

void SettingPopup::Show() {
    BasePanel::Show();
    if (popup) popup->SetSizeDelta({719, 780});
}

// The tap is played here and not in the close button's listener, so whatever closes the popup
// through Hide makes the same sound once.
void SettingPopup::Hide() {
    BasePanel::Hide();
    Ultils::PlayTap();
}
