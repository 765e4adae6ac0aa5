// The lose popup as the player sees it: everything on the card, the ring only while the continue
// is offered, no stale offer after declining, the run's score out of the way, a new best celebrated.
#include <algorithm>

#include "ShellFixture.h"
#include "support/ScreenBoxes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "round/FailPopup.h"
#include "ui/FailPopupView.h"
#include "ui/HomeScreenPanel.h"

namespace {

using engine::ui::Rect;
using engine::ui::RectTransform;

using screen_boxes::Box;

// View() and Card() dereference what they find, so the popup must carry a FailPopupView and have a
// child named "Card".
class LosePopupLookTest : public ShellFixture {
protected:
    // Ends a run by hand. The score is set and the run marked as stopped before Show(), so the
    // popup opens on the final state. The best score must be in the record beforehand, since
    // comparing with it decides whether the popup celebrates.
    void Lose(int score) {
        Click(ui.home->startBtn);
        Seconds(2);
        scene.controller->score = score;
        scene.controller->started = false;
        scene.failPopup->Show();
        Frames(2);
    }
    FailPopupView& View() { return *scene.failPopup->GetComponent<FailPopupView>(); }
    engine::GameObject& Card() { return *scene.failPopup->gameObject().Find("Card"); }
};

TEST_F(LosePopupLookTest, EverythingSitsOnTheCardAndTheRunsScoreStepsAside) {
    Record().highScore = 50;
    Build();
    Lose(12);
    Seconds(2.5f);  // the close button is offered from 2 s on
    Rect card = Box(Card());
    ASSERT_TRUE(ui.closeButton->gameObject().activeInHierarchy());
    Rect close = Box(ui.closeButton->gameObject());
    // Two opposite corners inside the card are enough to place the whole upright box inside it.
    EXPECT_TRUE(card.Contains(close.min()) && card.Contains(close.max())) << "\"No, thanks\" on the card";
    EXPECT_FALSE(ui.scoreText->gameObject().activeInHierarchy()) << "the run's score hidden behind the popup";
    EXPECT_TRUE(View().ring->activeSelf());
    EXPECT_FALSE(View().title->activeSelf());
}

TEST_F(LosePopupLookTest, DecliningWithdrawsTheContinueAtOnce) {
    Record().highScore = 50;
    Build();
    Lose(12);
    Seconds(2.5f);
    Click(ui.closeButton);
    // One frame is all the popup gets: the offer must go with the click, not when the closing
    // animation ends.
    Frames(1);
    EXPECT_FALSE(ui.continueButton->gameObject().activeInHierarchy()) << "no stale Continue during the tower's return";
    EXPECT_FALSE(View().ring->activeSelf());
    EXPECT_TRUE(View().title->activeSelf()) << "\"Game over\" instead";
}

TEST_F(LosePopupLookTest, TheSecondPopupOfARunShowsNoEmptyRing) {
    Record().highScore = 50;
    Build();
    // Lose() is not used here because the continue has to be marked as used before the popup
    // opens.
    Click(ui.home->startBtn);
    Seconds(2);
    scene.controller->hasContinue = true;  // the run's continue is used
    scene.controller->score = 20;
    scene.controller->started = false;
    // Read before Show(), because with no offer left the popup finishes the run by itself and adds
    // the 20 points without a click.
    int total = Record().totalScore;
    scene.failPopup->Show();
    Frames(2);
    EXPECT_FALSE(View().ring->activeSelf());
    EXPECT_FALSE(View().track->activeSelf());
    EXPECT_FALSE(View().continueGroup->activeSelf());
    EXPECT_TRUE(View().title->activeSelf());
    EXPECT_FALSE(ui.closeButton->gameObject().activeInHierarchy()) << "nothing to decline, nothing to finish twice";
    Seconds(1);
    EXPECT_EQ(Record().totalScore, total + 20) << "the run's score is added once";
}

TEST_F(LosePopupLookTest, ANewBestCountsUpWithABurstAndTheCelebration) {
    Record().highScore = 9;
    Build();
    Lose(40);
    EXPECT_TRUE(View().newBest->activeSelf());
    EXPECT_FALSE(View().bestTxt->gameObject().activeSelf());
    // The whole list is searched, since the tap on Play has already put a sound in it.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "9_Celebrate"), sounds.end());
    EXPECT_GT(View().burst->particleCount(), 20u) << "a burst behind the score";
    Seconds(0.4f);
    // Strictly between 0 and 40 proves that the number is on its way, neither waiting to start nor
    // written at once.
    int midway = std::stoi(View().scoreTxt->text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40) << "the number counts up";
    Seconds(1.5f);
    EXPECT_EQ(View().scoreTxt->text(), "40");
}

TEST_F(LosePopupLookTest, NoBestNoCelebration) {
    Record().highScore = 90;
    Build();
    Lose(40);
    EXPECT_FALSE(View().newBest->activeSelf());
    // Without a new best the full score stands there two frames after Show(), with no counting up.
    EXPECT_EQ(View().scoreTxt->text(), "40");
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "9_Celebrate"), sounds.end());
}

}  // namespace
