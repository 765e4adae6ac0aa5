/*
 * Checks which sound a button plays by clicking real buttons and reading what reached the audio
 * backend. SetUp swaps the base fixture's sound link for a SoundController that looks its clips up
 * in a folder of the build and plays them into a recording backend. The tests clear the recorder
 * before a click and read the one-shots after it, so what they see belongs to that click.
 */
#include "ShellFixture.h"
#include "engine/BuildScope.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "round/FailPopup.h"
#include "round/SoundController.h"
#include "screens/Screens.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// The sounds go to a real sound controller on the recording backend, with the generated clips.
class TapSoundTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        RoundLinks::Current().playOneShot = nullptr;
        // The backend is owned by AudioBackend, and this is a plain view of it. The cast holds
        // because the object just installed has that type; the pointer is dead once TearDown
        // installs null.
        recorder = static_cast<RecordingAudioBackend*>(&AudioBackend::Install(std::make_unique<RecordingAudioBackend>()));
        clips.LoadFolder(std::filesystem::path(TOFU_BINARY_DIR) / "AudioClip");
        BuildScope scope;
        auto* sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
        sound->isMusicOn = [] { return true; };
        sound->isSoundOn = [] { return true; };
        sound->findClip = [this](const std::string& name) { return clips.Find(name); };
    }
    void TearDown() override {
        AudioBackend::Install(nullptr);
        ShellFixture::TearDown();
    }

    // Returns the one-shots in the order they were played and leaves out other records such as
    // music, so front() is the first effect of a click.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> names;
        for (const AudioRecord& record : recorder->records())
            if (record.oneShot) names.push_back(record.clip);
        return names;
    }

    AudioClipLibrary clips;
    RecordingAudioBackend* recorder = nullptr;
};

// The tap has to come first, but other sounds may follow it in the same click. The start button
// stands last in the table because the earlier entries need the home screen.
TEST_F(TapSoundTest, EveryButtonPlaysTheTapClipFirst) {
    Build();
    HomeScreenPanel& home = *ui.home;
    struct Case {
        const char* name;
        engine::ui::Button* button;
    } cases[] = {
        {"settings", home.settingBtn},   {"challenge", home.challengeButton}, {"store", home.shopBtn},
        {"collection", home.collectionBtn}, {"daily", home.dailyRewardBtn},   {"profile", home.profileBtn},
        {"share", home.shareBtn},        {"ranking", home.rankingBtn},        {"gold", ui.topbar->goldBtn},
        {"start", home.startBtn},
    };
    for (const Case& c : cases) {
        recorder->Clear();
        c.button->Click();
        std::vector<std::string> played = OneShots();
        ASSERT_FALSE(played.empty()) << c.name;
        EXPECT_EQ(played.front(), SoundController::BTN_TAP) << c.name;
        // A door that opened its screen: back to the home screen for the next one.
        for (const ScreenEntry& entry : Screens::All()) {
            BasePanel* screen = entry.panel(*ui.controller);
            if (screen && screen->IsShowing()) screen->Hide();
        }
    }
    EXPECT_EQ(CountLog("store: not yet"), 0) << "the store is in the game";

    // The lose popup's buttons too.
    Seconds(1);
    scene.failPopup->Show();
    Seconds(2.1f);
    for (engine::ui::Button* button : {ui.continueButton, ui.closeButton}) {
        recorder->Clear();
        ASSERT_NE(button, nullptr);
        button->Click();
        std::vector<std::string> played = OneShots();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front(), SoundController::BTN_TAP);
    }
}

// The boost must ask for its rewarded ad even though the fake gate says that none is ready, and
// must do so exactly once.
TEST_F(TapSoundTest, BoostsAskForTheAdWithoutATap) {
    Build();
    recorder->Clear();
    ui.home->preShieldButton->Click();
    EXPECT_EQ(recorder->CountPlays(SoundController::BTN_TAP), 0);
    EXPECT_EQ(ads.rewardeds, 1);
}

}  // namespace
