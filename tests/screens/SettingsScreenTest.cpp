// The settings popup on the real interface: the switches show the record, change it at once,
// and the sound controller and the vibrator obey them; the choice survives a restart.
#include <fstream>

#include "engine/BuildScope.h"
#include "engine/Trace.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/RectTransform.h"
#include "round/SoundController.h"
#include "round/Vibration.h"
#include "screens/Screens.h"
#include "screens/settings/SettingPopup.h"
#include "shell/ShellFixture.h"
#include "ui/ToggleBtn.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// A real sound controller on the recording backend, reading the player record.
class SettingsScreenTest : public ShellFixture {
protected:
    // Order matters here. The base setup runs first, then both RoundLinks hooks are cleared so
    // that nothing it may have put there remains when the controller is created, and the recording
    // backend is installed before the SoundController exists.
    void SetUp() override {
        ShellFixture::SetUp();
        RoundLinks::Current().playOneShot = nullptr;
        RoundLinks::Current().playMusic = nullptr;
        // Install takes ownership and returns the backend it now holds. The cast is valid because
        // that object was made as a RecordingAudioBackend in the same expression, and the pointer
        // is good until TearDown installs nullptr.
        recorder = static_cast<RecordingAudioBackend*>(&AudioBackend::Install(std::make_unique<RecordingAudioBackend>()));
        clips.LoadFolder(std::filesystem::path(TOFU_BINARY_DIR) / "AudioClip");
        BuildScope scope;
        sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
        // The lookup goes to this fixture's own clips through the captured this, so the controller
        // must not ask for a clip once the fixture is gone.
        sound->findClip = [this](const std::string& name) { return clips.Find(name); };
        // The duration is ignored; the tests count calls.
        Vibration::SetVibrator([this](long) { ++vibrations; });
    }
    void TearDown() override {
        // The vibrator lambda holds this fixture's address, so it is removed before the fixture is
        // destroyed.
        Vibration::SetVibrator(nullptr);
        Trace::Close();
        AudioBackend::Install(nullptr);
        ShellFixture::TearDown();
    }

    // Needs Build() first, because the popup is reached through ui.controller. The checks are
    // EXPECT and not ASSERT because ASSERT macros can only be used in functions that return void.
    SettingPopup& Open() {
        EXPECT_TRUE(Screens::Open("settings"));
        auto* popup = static_cast<SettingPopup*>(ui.controller->settingPopup);
        EXPECT_TRUE(popup && popup->IsShowing());
        return *popup;
    }
    // Both halves must agree: the first "on" object active and the first "off" object inactive. A
    // switch showing both or neither fails for either value of on.
    static bool Shows(const ToggleBtn& toggle, bool on) {
        return toggle.ons.front()->activeSelf() == on && toggle.offs.front()->activeSelf() == !on;
    }
    // Counts every tap recorded since the last recorder->Clear(), so a test clears first to start
    // from zero.
    int Taps() const { return recorder->CountPlays(SoundController::BTN_TAP); }

    AudioClipLibrary clips;
    // Borrowed: AudioBackend owns the object.
    RecordingAudioBackend* recorder = nullptr;
    SoundController* sound = nullptr;
    int vibrations = 0;
};

TEST_F(SettingsScreenTest, ARecordWithEverythingOffOpensWithEverySwitchOff) {
    // Written before Build(), so the interface finds the switches off from its first moment.
    Record().music = Record().sound = Record().vibrations = false;
    Build();
    SettingPopup& popup = Open();
    EXPECT_TRUE(Shows(*popup.toggleBgm, false));
    EXPECT_TRUE(Shows(*popup.toggleSfx, false));
    EXPECT_TRUE(Shows(*popup.toggleVib, false));
    // Showing a switch as off must not go through the click path, which would flip the field back
    // to true.
    EXPECT_FALSE(Record().music || Record().sound || Record().vibrations) << "no handler ran";
    EXPECT_FLOAT_EQ(popup.popup->sizeDelta().x, 719);
    EXPECT_FLOAT_EQ(popup.popup->sizeDelta().y, 780);
}

TEST_F(SettingsScreenTest, SoundOffSilencesEffectsAtOnceAndSurvivesARestart) {
    Build();
    SettingPopup& popup = Open();
    // Clearing after Open() keeps any sound made while opening out of the tap counts below.
    recorder->Clear();
    popup.toggleSfx->btn->Click();
    EXPECT_FALSE(Record().sound);
    // The count goes from 0 to 1: the tap is played while the record still says on, and the flag
    // changes afterwards.
    EXPECT_EQ(Taps(), 1) << "the press that turns effects off still taps";
    EXPECT_TRUE(Shows(*popup.toggleSfx, false));
    // Asks the controller directly, with no popup in between, to show that it obeys the flag at
    // the moment of playing.
    sound->PlayOneShotClipByName(SoundController::JUMP);
    EXPECT_EQ(recorder->CountPlays(SoundController::JUMP), 0);
    popup.closeBtn->Click();
    EXPECT_EQ(Taps(), 1) << "closing is silent with effects off";

    // The record is written at the next save: the app going away.
    world.SendApplicationQuit();
    // A second Preferences on the same file reads what reached the disk, not the values held in
    // memory.
    engine::Preferences stored(folder / "preferences.sqlite");
    EXPECT_NE(stored.GetString("PlayerData").find("\"sound\":false"), std::string::npos);

    // The same interface goes on after the quit signal, so the switch starts from off and this
    // press turns it on.
    SettingPopup& again = Open();
    again.toggleSfx->btn->Click();
    EXPECT_TRUE(Record().sound);
    EXPECT_EQ(Taps(), 1) << "the press that turns them on was made while they were off";
    sound->PlayOneShotClipByName(SoundController::JUMP);
    // Exactly one JUMP: the request made while effects were off left no play behind, and this one
    // did.
    EXPECT_EQ(recorder->CountPlays(SoundController::JUMP), 1);
}

TEST_F(SettingsScreenTest, MusicPausesAndResumesWhereItWas) {
    Build();
    sound->PlayBgMusicByName(SoundController::MENU, true);
    ASSERT_TRUE(sound->sourceBGM->isPlaying());
    SettingPopup& popup = Open();
    popup.toggleBgm->btn->Click();
    EXPECT_FALSE(Record().music);
    EXPECT_TRUE(sound->sourceBGM->isPaused());
    popup.toggleBgm->btn->Click();
    EXPECT_TRUE(Record().music);
    EXPECT_TRUE(sound->sourceBGM->isPlaying());
    // Pausing and resuming must keep the one play already recorded; stopping and starting again
    // would have made it 2.
    EXPECT_EQ(recorder->CountPlays("BGM"), 1) << "resumed, not restarted";
}

TEST_F(SettingsScreenTest, MusicOffSinceTheStartBeginsWhenSwitchedOn) {
    Record().music = false;
    Build();
    // The request is made while music is off. It has to be remembered, since the click below
    // starts the music with no second request.
    sound->PlayBgMusicByName(SoundController::MENU, true);
    EXPECT_FALSE(sound->sourceBGM->isPlaying());
    SettingPopup& popup = Open();
    popup.toggleBgm->btn->Click();
    EXPECT_TRUE(sound->sourceBGM->isPlaying()) << "the menu's music starts";
}

TEST_F(SettingsScreenTest, VibrationOffStopsTheVibratorAndEachSwitchTraces) {
    std::string tracePath = (folder / "trace.jsonl").string();
    // Opened before Build(), so the events of the whole run land in this file.
    ASSERT_TRUE(Trace::Open(tracePath));
    Build();
    Vibration::Vibrate(40);
    EXPECT_EQ(vibrations, 1);
    SettingPopup& popup = Open();
    popup.toggleVib->btn->Click();
    Vibration::Vibrate(40);
    // Still 1: the second Vibrate call, made after the switch went off, did not reach the
    // vibrator.
    EXPECT_EQ(vibrations, 1);
    popup.toggleBgm->btn->Click();
    // The file is closed before it is read back, so that buffered lines are in it.
    Trace::Close();
    std::ifstream in(tracePath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pattern also fixes the field order: "t" comes directly after the event name.
    EXPECT_NE(text.find(R"("event":"setting","t")"), std::string::npos);
    EXPECT_NE(text.find(R"("name":"vibrations","on":false)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("name":"music","on":false)"), std::string::npos) << text;
}

}  // namespace
