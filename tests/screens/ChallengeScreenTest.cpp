// The challenge screen and the win panel: four pages of twelve levels with their locks, starting
// a level from its button, closing, the win panel's rows and claims by level, and the skin bar.
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "round/GameController.h"
#include "screens/challenges/ChallengeButton.h"
#include "screens/challenges/ChallengePanel.h"
#include "screens/win/WinPanel.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/PageSwiper.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

class ChallengeScreenTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Stands in for the real gameplay scene and only counts, so a test can tell that a claim
        // led to exactly one reload.
        SceneManager::RegisterScene("Gameplay", [this] { ++reloads; });
    }

    ChallengePanel* Open() {
        // Builds the interface just once, so a second call reopens the same panel and a test may
        // build earlier to change the record or read the controller first.
        if (!ui.controller) Build();
        auto* panel = dynamic_cast<ChallengePanel*>(ui.controller->challengePanel);
        EXPECT_NE(panel, nullptr);
        Click(ui.home->challengeButton);
        Frames(2);
        return panel;
    }

    ChallengeButton* ButtonOf(ChallengePanel& panel, int kind, int level) {
        // The buttons lie in one flat list, kind after kind, with kind and level both counted from
        // 1. Kind 3, level 7 gives (3 - 1) * 12 + 7 - 1 = 30. A pair outside the list makes at()
        // throw.
        return panel.buttons.at(static_cast<std::size_t>((kind - 1) * ChallengePanel::kLevels + level - 1));
    }

    int reloads = 0;
};

TEST_F(ChallengeScreenTest, OpeningTwiceBuildsFourPagesOfTwelveOnce) {
    ChallengePanel* panel = Open();
    ASSERT_TRUE(panel->IsShowing());
    panel->Hide();
    Frames(2);
    Open();
    // Children are counted after the second opening, so pages or dots built again would show up as
    // 8 instead of 4.
    EXPECT_EQ(panel->tabTrf->transform().childCount(), 4);
    EXPECT_EQ(panel->tabPointsTrf->transform().childCount(), 4);
    ASSERT_EQ(panel->buttons.size(), 48u);
    EXPECT_EQ(panel->pageItem->pageCount(), 4);
    for (int kind = 1; kind <= 4; ++kind) {
        for (int level = 1; level <= 12; ++level) {
            ChallengeButton* button = ButtonOf(*panel, kind, level);
            EXPECT_EQ(button->type, kind);
            EXPECT_EQ(button->id, level);
        }
    }
    EXPECT_EQ(ButtonOf(*panel, 3, 7)->levelText->text(), "7");
    EXPECT_FALSE(ui.home->IsShowing());
    EXPECT_FALSE(ui.topbar->IsShowing());
}

TEST_F(ChallengeScreenTest, LevelsAboveTheUnlockedOneAreLockedAndCannotStart) {
    struct Case { int unlocked, level; bool locked; };
    // The pair {3, 3} is the edge: the unlocked level itself is open, and the one above it is the
    // first locked one.
    const Case cases[] = {{5, 3, false}, {3, 3, false}, {2, 3, true}, {1, 1, false}, {1, 2, true}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << ", level " << c.level);
        // Written before the screen opens, because the same panel serves all the cases and has to
        // take the new level from the record each time it is opened.
        Record().unlockedCrowLevel = c.unlocked;
        ChallengePanel* panel = Open();
        ChallengeButton* button = ButtonOf(*panel, 2, c.level);
        EXPECT_EQ(button->lockIcon->activeSelf(), c.locked);
        EXPECT_EQ(button->button->interactable, !c.locked);
        EXPECT_EQ(button->notiIcon->activeSelf(), c.level == c.unlocked) << "the newest open level is marked";
        // An empty refusal means that the level may start, so it has to agree with the lock on the
        // button.
        EXPECT_EQ(ChallengeButton::Refusal(2, c.level).empty(), !c.locked);
        panel->Hide();
        Frames(2);
    }
    // The last case left the unlocked level at 1. Starting level 5 directly goes round the
    // disabled button and must still be refused, with no run begun.
    EXPECT_FALSE(ChallengeButton::StartChallenge(2, 5));
    EXPECT_FALSE(GameController::Instance()->started);
}

TEST_F(ChallengeScreenTest, TappingAnOpenLevelStartsItsChallengeAndClosesTheScreen) {
    // Kind 3 takes its limit from the ghost level, so level 4 is the newest one open there.
    Record().unlockedGhostLevel = 4;
    ChallengePanel* panel = Open();
    // Gives the camera time to move down first, so the position check at the end proves a way back
    // and not a camera that stayed put.
    Seconds(0.6f);
    Click(ButtonOf(*panel, 3, 4)->button);
    Frames(1);
    GameController& controller = *GameController::Instance();
    EXPECT_TRUE(controller.started);
    EXPECT_EQ(controller.challengeType, 3);
    EXPECT_EQ(controller.challengeLevel, 4);
    EXPECT_FALSE(controller.classicMode);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(ui.home->IsShowing());
    Seconds(0.6f);
    EXPECT_NEAR(Camera::main()->transform().position().y, 0, 1e-3f) << "the view is back on the tower";
}

TEST_F(ChallengeScreenTest, ClosingBringsTheCameraHomeInASecond) {
    ChallengePanel* panel = Open();
    Seconds(0.6f);
    EXPECT_LT(Camera::main()->transform().position().y, -4);
    Click(panel->closeBtn);
    Frames(1);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(ui.home->IsShowing());
    EXPECT_TRUE(ui.topbar->IsShowing());
    // Slightly more than the second the move home takes, so the check does not fall on its last
    // frame.
    Seconds(1.05f);
    EXPECT_NEAR(Camera::main()->transform().position().y, 0, 1e-3f);
}

// The win panel by level: the gold row, which buttons come, whether the bonus needs an ad.
TEST_F(ChallengeScreenTest, TheWinPanelFollowsTheLevel) {
    struct Case { int level; int gold; bool plainShown; bool adMark; };
    Build();
    const auto& rows = DataManager::Instance().windRewardDatas;
    // The cases below read rows 0 to 2 directly, so a shorter table has to stop the test here.
    ASSERT_GE(rows.size(), 3u);
    const Case cases[] = {{0, rows[0].gold, false, false},
                          {1, rows[1].gold, false, false},
                          {2, rows[2].gold, true, true},
                          {static_cast<int>(rows.size()) + 5, rows.back().gold, true, true}};
    auto* win = dynamic_cast<WinPanel*>(ui.controller->winPanel);
    ASSERT_NE(win, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Record().level = c.level;
        Record().curLevelSkin = c.level;  // no skin is due
        win->Show();
        EXPECT_EQ(win->goldAmount, c.gold);
        // Long enough for the buttons that come in late; an earlier look could take a plain claim
        // button still on its way for one that is withheld.
        Seconds(4.5f);
        EXPECT_TRUE(win->claimBonusBtn->gameObject().activeSelf());
        EXPECT_EQ(win->claimBtn->gameObject().activeSelf(), c.plainShown);
        // The advertisement mark is the last child of the bonus button, so a child added after it
        // would break this check and the reset at the end of the loop.
        EXPECT_EQ(win->claimBonusBtn->transform().children().back()->gameObject().activeSelf(), c.adMark);
        EXPECT_EQ(win->claimBonusBtn->gameObject().GetComponentInChildren<ui::Text>()->text(), std::to_string(6 * c.gold));
        win->Hide();
        // Switches the mark on again, so that the next case without an advertisement has to hide
        // it by itself and cannot pass on what the case before left behind.
        win->claimBonusBtn->transform().children().back()->gameObject().SetActive(true);
    }
}

TEST_F(ChallengeScreenTest, TheBonusClaimPaysSixTimesWithoutAnAdAtTheFirstLevels) {
    Build();
    Record().level = 1;
    // Starting from nothing makes the final amount the payment alone.
    Record().gold = 0;
    auto* win = dynamic_cast<WinPanel*>(ui.controller->winPanel);
    win->Show();
    Seconds(4.5f);
    const int gold = win->goldAmount;  // the panel goes with the scene reload after the claim
    Click(win->claimBonusBtn);
    EXPECT_FALSE(win->claimBonusBtn->interactable) << "a claim cannot be paid twice";
    Seconds(4);
    EXPECT_EQ(ads.rewardeds, 0);
    EXPECT_EQ(DataManager::Instance().Gold(), 6 * gold);
    EXPECT_EQ(reloads, 1);
}

TEST_F(ChallengeScreenTest, LaterBonusClaimsNeedAWatchedAd) {
    Build();
    Record().level = 3;
    Record().curLevelSkin = 3;
    Record().gold = 0;
    auto* win = dynamic_cast<WinPanel*>(ui.controller->winPanel);
    win->Show();
    Seconds(4.5f);
    // The first advertisement is shown but earns nothing, the second earns. Both count as
    // requests, hence 2 below, while gold and reload come only once.
    ads.rewardedEarns = false;
    Click(win->claimBonusBtn);
    Seconds(3);
    EXPECT_EQ(DataManager::Instance().Gold(), 0);
    EXPECT_TRUE(win->claimBonusBtn->interactable) << "nothing paid, the buttons stay";
    ads.rewardedEarns = true;
    const int gold = win->goldAmount;  // the panel goes with the scene reload after the claim
    Click(win->claimBonusBtn);
    Seconds(4);
    EXPECT_EQ(ads.rewardeds, 2);
    EXPECT_EQ(DataManager::Instance().Gold(), 6 * gold);
    EXPECT_EQ(reloads, 1);
}

// The bar runs over one second from the level before to the present one, both measured from the
// last skin's level. Level 5 of 0 to 10 goes from 0.4 to 0.5 and stands at 0.45 after half a
// second; level 12 between 10 and 14 ends at 2 / 4 = 0.5. At level 0 the start may not fall below
// zero, and with 4, 4, 4 there is no distance to divide by, so the bar is full.
TEST_F(ChallengeScreenTest, TheSkinBarFillsFromTheLevelBeforeAndIsFullWhenThereIsNothingBetween) {
    struct Case { int level, skinLevel, count; float elapsed, fill; };
    const Case cases[] = {{1, 0, 10, 0, 0}, {1, 0, 10, 1, 0.1f}, {5, 0, 10, 0.5f, 0.45f},
                          {0, 0, 10, 1.5f, 0}, {4, 4, 4, 1, 1}, {12, 10, 14, 2, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(WinPanel::ProgressFill(c.level, c.skinLevel, c.count, c.elapsed), c.fill, 1e-6f)
            << c.level << " " << c.skinLevel << " " << c.count << " " << c.elapsed;
    }
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and show the rounding
    // rule, not a float error.
    EXPECT_EQ(WinPanel::PercentText(0.125f), "12 %");
    EXPECT_EQ(WinPanel::PercentText(0.375f), "38 %");  // halves go to the even neighbour
    EXPECT_EQ(WinPanel::PercentText(0), "0 %");
}

}  // namespace
