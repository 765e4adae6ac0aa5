// Pictures of the settings, profile, share, rating and age popups for a look, at the reference
// 540x960 and at a tall and a wide window. Written to <build>/screens_shots/.
#include <filesystem>
#include <memory>

#include "ShotCapture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenMetrics.h"
#include "platform/ShareSheet.h"
#include "screens/Screens.h"
#include "screens/age/AgePanel.h"
#include "screens/profile/ProfilePopup.h"
#include "screens/settings/SettingPopup.h"
#include "screens/share/SharePopup.h"
#include "shell/ShellFixture.h"
#include "ui/ToggleBtn.h"
#include "ui/UIController.h"

namespace {

// A share sheet still open: the card stays in view.
class OpenShareSheet : public platform::ShareSheet {
public:
    // The callback is dropped without being called, so for the popup the share never ends.
    void Share(const platform::ShareRequest&, Callback) override {}
};

// Builds the whole interface at the window size of the parameter, so a test body opens one screen
// and takes one picture for each size.
class PopupShotsTest : public ShellFixture, public testing::WithParamInterface<ShotSize> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The size is set after the shell's SetUp() and before Build(), so that the interface is
        // laid out for this window from the start.
        engine::ui::ScreenMetrics::SetSize(GetParam().width, GetParam().height);
        // Fixed values, so that pictures from two runs can be compared.
        Record().highScore = 128;
        Record().nickname = "Mochi Bun";
        Record().PLAYER_SKIN = "cat_5";
        Record().TOFU_SKIN = "tofu_3";
        Build();
    }
    void TearDown() override {
        // Done for each test although one alone installs a sheet, which also covers that test
        // stopping early at an ASSERT.
        platform::ShareSheet::Install(nullptr);
        ShellFixture::TearDown();
    }

    // The picture's name joins the popup and the size: "settings" at the tall window gives
    // popup_settings_tall.
    bool Capture(const std::string& name, float after) {
        return CaptureShot(world, "popup_" + name + "_" + GetParam().name, GetParam().width, GetParam().height, after);
    }
};

TEST_P(PopupShotsTest, SettingsWithSoundOff) {
    ASSERT_TRUE(Screens::Open("settings"));
    static_cast<SettingPopup*>(ui.controller->settingPopup)->toggleSfx->btn->Click();
    EXPECT_TRUE(Capture("settings", 0.6f));
}

TEST_P(PopupShotsTest, ProfileTypingANameOfAnotherScript) {
    ASSERT_TRUE(Screens::Open("profile"));
    auto* popup = static_cast<ProfilePopup*>(ui.controller->profilePopup);
    // The field is made active first, so that the picture shows it while it is being edited.
    popup->inputNickname->ActivateInputField();
    popup->inputNickname->SetText("Μοχι \xe3\x81\x9f\xe3\x81\xb5");  // Greek and kana the font lacks
    EXPECT_TRUE(Capture("profile", 0.6f));
}

TEST_P(PopupShotsTest, ProfileWithANameTooShort) {
    ASSERT_TRUE(Screens::Open("profile"));
    auto* popup = static_cast<ProfilePopup*>(ui.controller->profilePopup);
    // Two characters, one fewer than the three that OK asks for.
    popup->inputNickname->SetText("Mo");
    EXPECT_TRUE(Capture("profile_short", 0.6f));
}

// One picture a test: each capture draws on a renderer of its own.
TEST_P(PopupShotsTest, SharePopup) {
    ASSERT_TRUE(Screens::Open("share"));
    EXPECT_TRUE(Capture("share", 0.6f));
}

TEST_P(PopupShotsTest, ShareCardWhileTheSheetIsOpen) {
    // Has to be in place before Share() is called. As this sheet gives no answer, the share is
    // still under way 0.3 seconds later when the picture is taken.
    platform::ShareSheet::Install(std::make_shared<OpenShareSheet>());
    ASSERT_TRUE(Screens::Open("share"));
    Seconds(0.5f);
    static_cast<SharePopup*>(ui.controller->sharePopup)->Share();
    EXPECT_TRUE(Capture("share_card", 0.3f));
}

TEST_P(PopupShotsTest, RateAfterTheRefusalAppears) {
    ASSERT_TRUE(Screens::Open("rate"));
    // The refusal appears one second after opening, so 1.4 seconds leave some margin.
    EXPECT_TRUE(Capture("rate", 1.4f));
}

TEST_P(PopupShotsTest, AgeGateWithTheCatWalkingIn) {
    ASSERT_TRUE(Screens::Open("age"));
    // One second after opening the cat is still on its way; the next test waits 2.4 seconds for it
    // to arrive.
    EXPECT_TRUE(Capture("age_walking", 1.0f));
}

TEST_P(PopupShotsTest, AgeGateWithTheCatArrived) {
    ASSERT_TRUE(Screens::Open("age"));
    EXPECT_TRUE(Capture("age", 2.4f));
}

// Eight tests at three sizes make 24 pictures.
INSTANTIATE_TEST_SUITE_P(Sizes, PopupShotsTest,
                         testing::Values(ShotSize{"540x960", 540, 960}, ShotSize{"tall", 540, 1200},
                                         ShotSize{"wide", 720, 960}),
                         [](const testing::TestParamInfo<ShotSize>& info) {
                             // Names other than "tall" and "wide" become Reference. Test names
                             // within a suite must differ, so a fourth size needs a branch of its
                             // own here.
                             std::string name = info.param.name;
                             return name == "tall" ? std::string("Tall")
                                                   : name == "wide" ? std::string("Wide") : std::string("Reference");
                         });

}  // namespace
