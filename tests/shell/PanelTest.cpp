/*
 * Checks panels and the canvas rule on a bare world, then the home screen on the whole shell, from
 * start-up to the doors that lead to other screens. A shell test puts into the record what
 * start-up must see, calls Build(), then clicks or changes state and steps frames, because much of
 * the interface catches up only in its frame update. Record, preferences and ad callbacks are
 * reached through shared objects, so a test changes them in place and reads the effect on the
 * labels and buttons.
 */
#include "ShellFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "progress/Counter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "round/TextLabel.h"
#include "engine/ui/Text.h"
#include "round/Character.h"
#include "round/AnimationPlayer.h"
#include "screens/Screens.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/SafeArea.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// These tests make their own objects, so a world without the game scene or the interface is
// enough.
class PanelTest : public WorldFixture {};

TEST_F(PanelTest, ShowHideAndForceShowFollowTheObjectAndItsParents) {
    GameObject* parent = GameObject::Create("Parent");
    auto* first = GameObject::Create("First", parent)->AddComponent<BasePanel>();
    auto* second = GameObject::Create("Second", parent)->AddComponent<BasePanel>();
    first->Hide();
    EXPECT_FALSE(first->IsShowing());
    first->Show();
    EXPECT_TRUE(first->IsShowing());
    parent->SetActive(false);
    EXPECT_FALSE(first->IsShowing()) << "a hidden parent hides the panel";
    parent->SetActive(true);

    // Already shown, still brought in front of its siblings.
    first->ForceShow();
    // Later siblings are drawn over earlier ones, so the last child is the one in front.
    EXPECT_EQ(parent->transform().children().back(), &first->transform());
    second->Hide();
    second->ForceShow();
    EXPECT_TRUE(second->IsShowing());
    EXPECT_EQ(parent->transform().children().back(), &second->transform());
}

// The match is a switch, not a blend: 0 follows the width, 1 the height. Exactly 9:16 stays with
// the width, and one pixel more tips it: 1081 / 1920 is 0.5630 against 0.5625.
TEST_F(PanelTest, CanvasMatchesHeightOnlyWhenWiderThanNineBySixteen) {
    struct Case {
        float width, height, match;
    } cases[] = {{1080, 1920, 0}, {1081, 1920, 1}, {720, 1600, 0}, {1920, 1080, 1}, {540, 960, 0}};
    for (const Case& c : cases) EXPECT_EQ(UIController::MatchFor(c.width, c.height), c.match) << c.width << "x" << c.height;
}

class ShellStartTest : public ShellFixture {};

TEST_F(ShellStartTest, StartUpShowsHomeSweepsUnlocksAndSaves) {
    Record().highScore = 12;  // enough for the second cat (best score 10)
    Record().currentlyClassicMode = false;
    Build();
    EXPECT_TRUE(ui.home->IsShowing());
    EXPECT_TRUE(Record().HasCollection(102)) << "score unlocks are swept at start-up";
    EXPECT_FALSE(ui.controller->classicBanner->activeSelf());
    EXPECT_TRUE(ui.controller->gravityBanner->activeSelf());
    EXPECT_GE(CountLog("Saving"), 1);
    // The saved text is parsed again instead of looking at the live record, which would hold the
    // unlock even if the save had come first.
    auto stored = PlayerData::FromJsonText(DataManager::Instance().preferences().GetString("PlayerData"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->HasCollection(102)) << "the save comes after the sweep";
    // The test screen is 540 by 960, exactly 9:16, so the canvas still matches the width.
    EXPECT_EQ(ui.controller->canvasScaler->matchWidthOrHeight, 0);
}

TEST_F(ShellStartTest, AgeGateOnlyWithoutAStoredAgeAndWhenRestricted) {
    // All four combinations are listed; the gate opens in one of them, when the age is both
    // missing and needed.
    struct Case {
        bool ageStored, restricted, shown;
    } cases[] = {{false, false, false}, {false, true, true}, {true, true, false}, {true, false, false}};
    // Loading this scene at the end of each round clears away the interface just built, so the
    // next round starts on its own objects.
    SceneManager::RegisterScene("empty", [] {});
    for (const Case& c : cases) {
        GameObject* gate = GameObject::Create("AgePanel");
        auto* agePanel = gate->AddComponent<BasePanel>();
        gate->SetActive(false);
        if (c.ageStored) DataManager::Instance().preferences().SetInt("Age", 20);
        else DataManager::Instance().preferences().DeleteKey("Age");
        // Built by hand instead of through Build(), so that the panel and the age rule are in
        // place before the first frame, when the controller decides about the gate.
        scene = GameplayScene::Build();
        ui = InterfaceBuilder::Build(scene);
        ui.controller->agePanel = agePanel;
        ui.controller->restrictedAge = [&c] { return c.restricted; };
        Frames(1);
        EXPECT_EQ(agePanel->IsShowing(), c.shown) << "stored " << c.ageStored << ", restricted " << c.restricted;
        SceneManager::LoadScene("empty");
        Frames(1);
    }
}

TEST_F(ShellStartTest, StartButtonStartsARunAndHidesHome) {
    Build();
    int played = Record().playedGames;
    // Cleared so that the first sound in the list is the one made by the click.
    sounds.clear();
    Click(ui.home->startBtn);
    EXPECT_TRUE(scene.controller->started);
    EXPECT_EQ(Record().playedGames, played + 1);
    EXPECT_FALSE(ui.home->IsShowing());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "10_ButtonTap");
}

TEST_F(ShellStartTest, PlayedGamesStopsAtTheTop) {
    Build();
    // The counter is full, so one more run must leave it at its maximum instead of overflowing,
    // and must still start.
    Record().playedGames = Counter::kMax;
    Click(ui.home->startBtn);
    EXPECT_TRUE(scene.controller->started);
    EXPECT_EQ(Record().playedGames, Counter::kMax);
}

TEST_F(ShellStartTest, ModeSwitchFlipsAndFlipsBack) {
    // The two bests differ so that the label tells which mode it reads: 30 for classic, 7 for
    // gravity.
    Record().highScore = 30;
    Record().gravityHighScore = 7;
    Build();
    ASSERT_TRUE(Record().currentlyClassicMode);
    EXPECT_EQ(ui.home->highScoreTxt->text(), "30");

    Click(ui.swapModeButton);
    EXPECT_FALSE(Record().currentlyClassicMode);
    EXPECT_FALSE(scene.controller->classicMode);
    EXPECT_EQ(ui.home->highScoreTxt->text(), "7");
    // The shield and rocket boosts are offered in classic mode only, so they go with the switch
    // and return with the switch back.
    EXPECT_FALSE(ui.home->preShieldButton->gameObject().activeSelf());
    EXPECT_FALSE(ui.home->preRocketButton->gameObject().activeSelf());
    EXPECT_TRUE(ui.controller->gravityBanner->activeSelf());
    auto* face = ui.home->startBtn->GetComponent<engine::ui::Image>();
    EXPECT_EQ(face->sprite(), ui.home->gravityStart);

    Click(ui.swapModeButton);
    EXPECT_TRUE(Record().currentlyClassicMode);
    EXPECT_TRUE(scene.controller->classicMode);
    EXPECT_EQ(ui.home->highScoreTxt->text(), "30");
    EXPECT_TRUE(ui.home->preShieldButton->gameObject().activeSelf());
    EXPECT_TRUE(ui.controller->classicBanner->activeSelf());
    EXPECT_FALSE(ui.controller->gravityBanner->activeSelf());
    EXPECT_EQ(face->sprite(), ui.home->classicStart);

    // The switch itself does not save; the record keeps it for the next save.
    Click(ui.swapModeButton);
    DataManager::Instance().Save();
    auto stored = PlayerData::FromJsonText(DataManager::Instance().preferences().GetString("PlayerData"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->currentlyClassicMode);
}

TEST_F(ShellStartTest, CollectionDotFollowsTheLastEntryOnly) {
    Build();
    NotifiBtn* dot = ui.home->collectionBtn;
    auto& list = Record().collections;
    list.clear();
    // Lit by hand first, so that the check on the empty list can tell "left alone" from "switched
    // off".
    dot->SetNotifi(true);
    ui.controller->SetNotifiCollectionBtn();
    EXPECT_TRUE(dot->IsOnNotifiIcon()) << "an empty list leaves the dot";
    list.push_back({});
    list.back().status = SaveDataItem::ItemStatus::HasUnlocked;
    list.push_back({});
    list.back().status = SaveDataItem::ItemStatus::HasUsed;
    // The entry before the last is HasUnlocked, yet the dot goes out: the HasUsed entry at the end
    // decides alone.
    ui.controller->SetNotifiCollectionBtn();
    EXPECT_FALSE(dot->IsOnNotifiIcon());
    list.back().status = SaveDataItem::ItemStatus::HasClaim;
    ui.controller->SetNotifiCollectionBtn();
    EXPECT_TRUE(dot->IsOnNotifiIcon());
}

TEST_F(ShellStartTest, ShieldBoostIsGrantedAfterTheRewardedAd) {
    Build();
    HomeScreenPanel& home = *ui.home;
    // Tells the test's ads whether watching one to the end earns the reward.
    ads.rewardedEarns = false;
    Click(home.preShieldButton);
    Frames(3);
    EXPECT_FALSE(Record().preShielded) << "no reward, no change";
    EXPECT_TRUE(home.preShieldAdsIcon->activeSelf());

    ads.rewardedEarns = true;
    Click(home.preShieldButton);
    // The reward must not arrive within the click itself, so code after a click cannot count on
    // it; the frames that follow bring it.
    EXPECT_FALSE(Record().preShielded) << "granted a moment later";
    Frames(3);
    EXPECT_TRUE(Record().preShielded);
    EXPECT_TRUE(scene.character->shielded);
    EXPECT_FALSE(home.preShieldButton->interactable);
    EXPECT_FALSE(home.preShieldAdsIcon->activeSelf());

    Click(home.preRocketButton);
    Frames(3);
    EXPECT_TRUE(Record().preRocketed);
    EXPECT_TRUE(scene.controller->ballooned);
    EXPECT_FALSE(home.preRocketAdsIcon->activeSelf());
    // The ad that earned nothing counts too: one refused, one for the shield, one for the rocket.
    EXPECT_EQ(ads.rewardeds, 3);
}

TEST_F(ShellStartTest, NewDayOfTheYearCountsOneLoginDay) {
    Build();
    // Read after Build(), so a login day counted during start-up is already in it.
    int days = Record().dayLoginCount;
    int today = DataManager::Instance().clock().Now().dayOfYear;
    Frames(3);
    EXPECT_EQ(Record().dayLoginCount, days) << "the same day counts once";
    // Any day other than today will do. Day 1 has no day before it in the year, so it takes 2
    // instead, while day 40 would take 39.
    Record().lastDayLogin = today == 1 ? 2 : today - 1;
    Frames(1);
    EXPECT_EQ(Record().lastDayLogin, today);
    EXPECT_EQ(Record().dayLoginCount, days + 1);
    Frames(3);
    EXPECT_EQ(Record().dayLoginCount, days + 1);
}

TEST_F(ShellStartTest, SafeAreaReappliesOnlyWhenSomethingChanged) {
    Build();
    auto* safe = World::Current().FindObjectOfType<SafeArea>();
    ASSERT_NE(safe, nullptr);
    int applied = safe->applyCount();
    Frames(3);
    EXPECT_EQ(safe->applyCount(), applied) << "nothing changed";
    // Captured by reference, so changing this local later switches the banner without installing a
    // new callback.
    bool banner = true;
    AdsLinks::Current().isBannerShown = [&banner] { return banner; };
    Frames(1);
    EXPECT_EQ(safe->applyCount(), applied + 1);
    // 540 wide: the banner is 90 pixels, a sixth of the width, on a 960-pixel screen.
    EXPECT_NEAR(safe->panel->anchorMin().y, 90.f / 960.f, 1e-5);
    // Only the bottom edge makes room for the banner; the top stays where it was.
    EXPECT_NEAR(safe->panel->anchorMax().y, 1.f, 1e-5);
    Frames(2);
    EXPECT_EQ(safe->applyCount(), applied + 1);
    banner = false;
    Frames(1);
    EXPECT_EQ(safe->applyCount(), applied + 2);
    EXPECT_NEAR(safe->panel->anchorMin().y, 0.f, 1e-5);
}

TEST_F(ShellStartTest, ScoreLabelDrawsTheRoundsScore) {
    Build();
    Click(ui.home->startBtn);
    Frames(1);
    EXPECT_EQ(ui.scoreText->text(), "0");
    // The label follows the round's text object, not the score number, so changing the text alone
    // is enough for the next frame to pick it up.
    scene.controller->scoreText->text = "5";
    Frames(1);
    EXPECT_EQ(ui.scoreText->text(), "5");
    EXPECT_GT(ui.scoreText->transform().localScale().x, 1.01f) << "a new score pops";
    Seconds(0.5f);
    EXPECT_NEAR(ui.scoreText->transform().localScale().x, 1.f, 1e-3);
}

}  // namespace

class DoorTest : public ShellFixture {};

TEST_F(DoorTest, ADoorToAScreenNotBuiltYetSaysSoForAMoment) {
    Build();
    HomeScreenPanel& home = *ui.home;
    ASSERT_NE(home.comingSoonNotice, nullptr);
    EXPECT_FALSE(home.comingSoonNotice->activeSelf());
    // Two doors whose screens are not in the game yet, from the table.
    std::vector<void (*)(HomeScreenPanel&)> doors;
    // An entry with a door but no build function is a screen that can be asked for but not opened,
    // which is the case that brings up the notice.
    for (const ScreenEntry& entry : Screens::All()) {
        if (!entry.build && entry.door) doors.push_back(entry.door);
    }
    if (doors.size() < 2) GTEST_SKIP() << "fewer than two doors lead to screens not built yet";
    doors[0](home);
    EXPECT_TRUE(home.comingSoonNotice->activeSelf());
    Seconds(0.6f);
    doors[1](home);  // a second door restarts the moment
    // This is 1.5 s after the first door but 0.9 s after the second. The notice is gone 1.4 s
    // after the second, so without the restart it would be hidden already.
    Seconds(0.9f);
    EXPECT_TRUE(home.comingSoonNotice->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(home.comingSoonNotice->activeSelf());
}
