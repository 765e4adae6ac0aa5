// The rating prompt: the refusal waits a second; rating opens the store page.
#include "PopupFixture.h"
#include "platform/Settings.h"
#include "screens/rate/RateUsPopup.h"

namespace {

// Builds a rating popup with its two buttons and checks both ways out of it. Time is moved on with
// Seconds() to bring the refusal up, and RecordingLinks keeps the address that rating opens.
class RateUsPopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::GameObject& root = Child("RateUsPopup", *canvas, {700, 700});
        root.SetActive(false);
        popup = root.AddComponent<RateUsPopup>();
        engine::GameObject& group = Child("Buttons", root);
        popup->rateUsBtn = AButton("Rate", group);
        popup->noThanksBtn = AButton("NoThanks", root);
    }
    RateUsPopup* popup = nullptr;
};

TEST_F(RateUsPopupTest, NoThanksAppearsAfterOneSecond) {
    // Set to true first, so that the check after Show() proves that showing the popup clears it.
    DataManager::Instance().canShowRatePopup = true;
    popup->Show();
    EXPECT_FALSE(DataManager::Instance().canShowRatePopup);
    Seconds(0.9f);
    EXPECT_FALSE(popup->noThanksBtn->gameObject().activeSelf());
    popup->noThanksBtn->Click();
    EXPECT_TRUE(popup->IsShowing()) << "a hidden refusal cannot be pressed";
    // 0.9 and 0.2 seconds make 1.1, just past the second. The press on the hidden button left no
    // tap sound, hence the single tap counted below.
    Seconds(0.2f);
    EXPECT_TRUE(popup->noThanksBtn->gameObject().activeSelf());
    popup->noThanksBtn->Click();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(Taps(), 1);
    EXPECT_FALSE(Record().hasRated);
    EXPECT_TRUE(links->opened.empty());
}

TEST_F(RateUsPopupTest, RatingOpensTheStorePageAndCountsEvenWhenNothingOpensIt) {
    popup->Show();
    Frames(1);
    popup->rateUsBtn->Click();
    ASSERT_EQ(links->opened.size(), 1u);
    EXPECT_EQ(links->opened[0], platform::Settings::Shared().storeLinkPrefix + platform::Settings::Shared().packageIdentifier);
    // RecordingLinks answers false, yet the rating is stored: the press counts, not the page
    // opening.
    EXPECT_TRUE(Record().hasRated);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(Taps(), 2) << "the press, then the hide";
}

}  // namespace
