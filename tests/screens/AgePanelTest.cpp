// The age gate: clamps, the stored answer, the advertisement's answer closing it.
#include "PopupFixture.h"
#include "screens/age/AgePanel.h"

namespace {

class AgePanelTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::GameObject& root = Child("AgePanel", *canvas, {1080, 1920});
        // The root is switched off before the component is added, so the buttons and the text are
        // wired before the panel first runs.
        root.SetActive(false);
        panel = root.AddComponent<AgePanel>();
        panel->increaseBtn = AButton("Plus", root);
        panel->decreaseBtn = AButton("Minus", root);
        panel->confirmBtn = AButton("Confirm", root);
        panel->ageText = AText("Age", root);
    }
    void Press(engine::ui::Button* button, int times) {
        for (int i = 0; i < times; ++i) button->Click();
    }

    AgePanel* panel = nullptr;
};

TEST_F(AgePanelTest, StartsAtEighteenAndClampsAtNineAndOneHundred) {
    panel->Show();
    Frames(1);
    EXPECT_EQ(panel->ageText->text(), "18");
    // Ten presses from 18 would give 8, so the last one meets the lower limit of 9.
    Press(panel->decreaseBtn, 10);
    EXPECT_EQ(panel->age, 9);
    EXPECT_EQ(panel->ageText->text(), "9");
    Press(panel->increaseBtn, 1);
    EXPECT_EQ(panel->ageText->text(), "10");
    Press(panel->increaseBtn, 90);
    EXPECT_EQ(panel->age, 100);
    Press(panel->increaseBtn, 1);
    EXPECT_EQ(panel->ageText->text(), "100") << "plus at 100 changes nothing";
    // 10 + 1 + 90 + 1 presses make 102, so the presses stopped by a limit count too.
    EXPECT_EQ(Taps(), 102) << "every press taps";
}

TEST_F(AgePanelTest, ConfirmStoresTheAgeAndClosesOnTheAdsAnswer) {
    // The advertisement's answer is held back, which keeps the time between confirming and closing
    // open for the checks.
    popupAds.answerAtOnce = false;
    panel->Show();
    Frames(1);
    Press(panel->decreaseBtn, 3);
    panel->confirmBtn->Click();
    // The second press must neither clear nor ask for an advertisement again while the first still
    // waits.
    panel->confirmBtn->Click();
    EXPECT_EQ(popupAds.clears, 1);
    EXPECT_EQ(popupAds.interstitials, 1) << "one answer, one advertisement";
    // Three presses down from 18.
    EXPECT_EQ(DataManager::Instance().preferences().GetInt("Age", -1), 15);
    EXPECT_TRUE(panel->IsShowing()) << "open until the ad controller answers";
    ASSERT_TRUE(popupAds.waiting);
    popupAds.waiting(false);  // no advertisement was available
    EXPECT_FALSE(panel->IsShowing());
    // A second Preferences object on the same file reads what was written, not what the first one
    // holds in memory.
    engine::Preferences stored(folder / "preferences.sqlite");
    EXPECT_EQ(stored.GetInt("Age", -1), 15) << "written to the store on confirm";
}

}  // namespace
