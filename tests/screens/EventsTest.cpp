// The seasonal event screen: progress of both mission kinds over runs, the three row states, a claim
// paid once whatever the refresh does, claims kept over a restart and dropped by a new season, the
// countdown, the home screen's dot, and rows naming a skin the catalogue lacks.
#include <fstream>
#include <iterator>

#include "engine/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "round/SoundController.h"
#include "screens/events/EventPanel.h"
#include "screens/events/EventUI.h"
#include "screens/rewards/RewardPanel.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {

constexpr std::int64_t kDay = 86400;

// A test opens a season window, may build and report runs, and then calls Open. Runs belong after
// the build, because the home screen's start clears the progress when it meets a season the record
// does not know.
class EventsTest : public ShellFixture {
protected:
    void TearDown() override {
        Trace::Close();
        ShellFixture::TearDown();
    }

    // Christmas runs from yesterday for five more days.
    void ChristmasOn() {
        DataManager& data = DataManager::Instance();
        std::int64_t now = data.Now();
        // The first pair is Halloween, over for two days; the second is Christmas.
        data.SetSeasonWindows(now - 3 * kDay, now - 2 * kDay, now - kDay, now + 5 * kDay);
    }

    void Open() {
        // Tests that report runs have built the screens already, and a second build would replace
        // them.
        if (!ui.controller) Build();
        panel = static_cast<EventPanel*>(ui.controller->eventPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(ui.home->eventBtn->gameObject().activeSelf()) << "the event button shows in a season";
        Click(ui.home->eventBtn);
        Frames(1);
        ASSERT_TRUE(panel->IsShowing());
    }

    // Tests keep the returned pointer while the screen refreshes, so a refresh must refill the
    // rows in place rather than make new ones.
    EventUI* Row(int missionId) {
        for (EventUI* row : panel->events)
            if (row->id == missionId) return row;
        ADD_FAILURE() << "no row for mission " << missionId;
        return nullptr;
    }

    // The mission comes from the record's own list, and the reference ends with that list when the
    // record is replaced. An unknown id is recorded as a failure and the first mission stands in.
    const ChristmasEventData& Mission(int missionId) {
        for (const ChristmasEventData& mission : Record().christmasEventList)
            if (mission.id == missionId) return mission;
        ADD_FAILURE() << "no mission " << missionId;
        return Record().christmasEventList.front();
    }

    static bool Shown(const GameObject* object) { return object && object->activeSelf(); }
    static bool Shown(const ui::Button* button) { return button && button->gameObject().activeSelf(); }

    // One run's end, as the lose flow reports it.
    void Run(int score) {
        // The same score feeds both kinds of mission: runs of 120 and 150 make a total of 270 but
        // a best of 150.
        DataManager::Instance().TrackGameEvent(EventType::TotalScore, score);
        DataManager::Instance().TrackGameEvent(EventType::HighScore, score);
    }

    std::string TraceText() {
        // Closing completes the file before it is read. A second call reads the same file again,
        // since nothing has been opened in between.
        Trace::Close();
        std::ifstream in(tracePath);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    EventPanel* panel = nullptr;
    std::string tracePath;
};

// Christmas table: 201 best 50 → 100 gold, 202 total 300 → 200 gold, 203 best 100 → block skin 215,
// 204 total 1000 → cat skin 139.

TEST_F(EventsTest, OpensWithTheSeasonsBannerBackdropCountdownAndOneRowPerMission) {
    ChristmasOn();
    Open();
    EXPECT_TRUE(Shown(panel->christmasBanner));
    EXPECT_FALSE(Shown(panel->halloweenBanner));
    EXPECT_EQ(panel->background->sprite(), panel->christmasEventBG);
    // Unlike Shown, this also requires every parent to be active.
    EXPECT_TRUE(panel->countDownText->gameObject().activeInHierarchy()) << "the countdown is in view";
    DataManager& data = DataManager::Instance();
    EXPECT_EQ(panel->countDownText->text(), EventPanel::CountDownLabel(data.christmasEndTime, data.Now(), true));
    ASSERT_EQ(panel->events.size(), DataManager::Instance().christmasEventData.size());
    EventUI* skin = Row(204);
    EXPECT_EQ(skin->detailTxt->text(), "Reach total of 1000 scores.");
    EXPECT_EQ(skin->rewardName->text(), "Reindeer");
    ASSERT_NE(skin->rewardIcon->sprite(), nullptr);
    // The skin's id and its icon's number differ: item 139 is drawn with cat_39.
    EXPECT_EQ(skin->rewardIcon->sprite()->name, Ultils::GetSprite("IconShop/cat_39")->name);
    EventUI* gold = Row(201);
    EXPECT_EQ(gold->detailTxt->text(), "Reach 50 scores in one run.");
    EXPECT_EQ(gold->rewardName->text(), "100");
    EXPECT_EQ(gold->rewardIcon->sprite(), gold->coinSprite);
    EXPECT_TRUE(Shown(gold->goBtn));
    EXPECT_FALSE(Shown(gold->claimBtn));
    EXPECT_FALSE(Shown(gold->checkIcon));
}

TEST_F(EventsTest, ABestScoreMissionFillsWithTheBestRunAndCompletesLater) {
    ChristmasOn();
    Build();
    Run(80);
    Open();
    EventUI* row = Row(203);
    EXPECT_EQ(row->fillAmountTxt->text(), "80/100");
    EXPECT_FLOAT_EQ(row->processBar->fillAmount(), 0.8f);
    EXPECT_TRUE(Shown(row->goBtn));

    Run(30);  // a weaker run changes nothing
    Run(120);
    // A little over one second covers one refresh. The best run is now 120, but the label and the
    // bar stop at the goal, 100/100.
    Seconds(1.1f);  // the screen refreshes itself while open
    EXPECT_EQ(row->fillAmountTxt->text(), "100/100");
    EXPECT_FLOAT_EQ(row->processBar->fillAmount(), 1.f);
    EXPECT_TRUE(row->hasDoneEvent);
    EXPECT_TRUE(Shown(row->claimBtn));
    EXPECT_FALSE(Shown(row->goBtn));
}

TEST_F(EventsTest, ATotalScoreMissionAddsUpEveryRun) {
    ChristmasOn();
    Build();
    Run(120);
    Run(150);
    Open();
    EXPECT_EQ(Row(202)->fillAmountTxt->text(), "270/300");
    // 270 + 40 = 310 passes the goal of 300, and the label stops there.
    Run(40);
    Seconds(1.1f);
    EXPECT_EQ(Row(202)->fillAmountTxt->text(), "300/300");
    EXPECT_TRUE(Shown(Row(202)->claimBtn));
}

TEST_F(EventsTest, AGoldClaimPaysOnceHoweverLongTheScreenStaysOpen) {
    ChristmasOn();
    Build();
    // A run of 60 completes mission 201, which asks for 50 in one run.
    Run(60);
    int gold = Record().gold;
    tracePath = (folder / "trace.jsonl").string();
    ASSERT_TRUE(Trace::Open(tracePath));
    Open();
    EventUI* row = Row(201);
    ASSERT_TRUE(Shown(row->claimBtn));
    // Cleared after the screen has opened, so the list compared below holds the claim's sounds
    // alone.
    sounds.clear();
    Click(row->claimBtn);
    EXPECT_EQ(sounds, (std::vector<std::string>{SoundController::BTN_TAP, SoundController::CLAIM_COIN}));
    EXPECT_TRUE(Shown(row->checkIcon));
    EXPECT_FALSE(Shown(row->claimBtn));
    // The coins leave from the row's mark, outside the list's mask (drawn over everything).
    Frames(1);
    // The flying coins are children of the origin, so one frame after the claim there must be at
    // least one to measure.
    ASSERT_FALSE(panel->coinOrigin->transform().children().empty());
    Vec2 mark = row->checkIcon->GetComponent<ui::RectTransform>()->worldRect().center();
    Vec3 coin = panel->coinOrigin->transform().children().front()->position();
    EXPECT_NEAR(coin.x, mark.x, 8);
    EXPECT_NEAR(coin.y, mark.y, 8);
    // Hanging directly under the canvas keeps the coins out of the scrolling list, whose mask
    // would cut them off.
    EXPECT_EQ(panel->coinOrigin->transform().parent(), &ui.canvas->transform());
    Seconds(3.5f);  // the coins land; the rows are refilled three times
    EXPECT_EQ(Record().gold, gold + 100);
    EXPECT_TRUE(Shown(row->checkIcon));

    // A second claim, however it comes, pays nothing.
    row->OnBtnClaimClicked(Mission(201));
    // The handler was called directly, since the claim button is hidden by now; the time lets a
    // second payment land if there were one.
    Seconds(2);
    EXPECT_EQ(Record().gold, gold + 100);
    // The claimed ids are what blocks a second payment, and each belongs in the list once.
    EXPECT_EQ(std::count(Record().eventIdHasClaim.begin(), Record().eventIdHasClaim.end(), 201), 1);
    EXPECT_NE(TraceText().find(R"("event":"event_claim")"), std::string::npos);
    std::string text = TraceText();
    EXPECT_NE(text.find(R"("season":"christmas","mission":201,"reward":"gold 100")"), std::string::npos) << text;
}

TEST_F(EventsTest, AnUnfinishedMissionCannotBeClaimed) {
    ChristmasOn();
    Open();
    int gold = Record().gold;
    // The claim button is hidden while the mission is unfinished, so the handler is called
    // directly to show that it checks the progress itself.
    Row(201)->OnBtnClaimClicked(Mission(201));
    Seconds(2);
    EXPECT_EQ(Record().gold, gold);
    EXPECT_TRUE(Record().eventIdHasClaim.empty());
    EXPECT_TRUE(Shown(Row(201)->goBtn));
}

TEST_F(EventsTest, ASkinClaimGoesThroughTheRewardPanel) {
    ChristmasOn();
    Build();
    // One run of 1200 is enough for mission 204's total of 1000.
    Run(1200);
    Open();
    Click(Row(204)->claimBtn);
    Frames(2);
    EXPECT_TRUE(ui.controller->rewardPanel->IsShowing());
    const SaveDataItem* entry = Record().FindCollection(139);
    ASSERT_NE(entry, nullptr);
    // The event only unlocks the skin; it enters the collection as HasUnlocked, not yet as
    // HasClaim.
    EXPECT_EQ(entry->status, Status::HasUnlocked);
    EXPECT_TRUE(Shown(Row(204)->checkIcon));
}

TEST_F(EventsTest, AClaimSurvivesARestartWithinTheSeason) {
    ChristmasOn();
    Build();
    Run(60);
    Open();
    Click(Row(201)->claimBtn);
    Seconds(2);

    // The saved record is read back and the home screen's start-up runs again.
    Record() = *PlayerData::FromJsonText(Record().ToJsonText());
    // The stored season and its end still match the running one, so this start must keep both the
    // progress and the claims.
    ui.home->SetDataEvent();
    panel->Hide();
    Click(ui.home->eventBtn);
    Frames(1);
    EXPECT_TRUE(Shown(Row(201)->checkIcon));
    EXPECT_FALSE(Shown(Row(201)->claimBtn));
    EXPECT_EQ(Row(202)->fillAmountTxt->text(), "60/300") << "progress kept too";
}

TEST_F(EventsTest, ANewSeasonStartsProgressAndClaimsAfresh) {
    // Last played in a Halloween that has ended; now Christmas runs.
    Record().eventSeason = "halloween";
    // The record remembers its season by name and end time, and here neither matches the Christmas
    // that is now running.
    Record().eventSeasonEnd = DataManager::Instance().Now() - 20 * kDay;
    Record().playerEventDatas = {{EventType::TotalScore, 900}, {EventType::HighScore, 140}};
    Record().eventIdHasClaim = {101, 105};
    ChristmasOn();
    Open();
    EXPECT_TRUE(Record().eventIdHasClaim.empty());
    // The entries may stay in the record, but their values must go back to 0.
    for (const PlayerEventData& entry : Record().playerEventDatas) EXPECT_EQ(entry.value, 0);
    EXPECT_EQ(Record().eventSeason, "christmas");
    EXPECT_EQ(Record().eventSeasonEnd, DataManager::Instance().christmasEndTime);
    EXPECT_EQ(Row(202)->fillAmountTxt->text(), "0/300");
}

TEST_F(EventsTest, TheSameSeasonOfALaterYearIsANewSeason) {
    Record().eventSeason = "christmas";
    // The name matches the running season and only the end differs, so this shows that the name
    // alone does not decide.
    Record().eventSeasonEnd = DataManager::Instance().Now() - 300 * kDay;
    Record().playerEventDatas = {{EventType::TotalScore, 900}, {EventType::HighScore, 140}};
    Record().eventIdHasClaim = {201};
    ChristmasOn();
    Build();
    EXPECT_TRUE(Record().eventIdHasClaim.empty());
    EXPECT_EQ(Record().playerEventDatas.front().value, 0);
}

TEST_F(EventsTest, ClosingLightsTheHomeDotWhileSomethingWaitsToBeClaimed) {
    ChristmasOn();
    Build();
    Run(60);  // 201 is done
    Open();
    // The dot is put out by hand, so that only closing the screen can have lit it again.
    ui.home->SetNotifiEventBtn(false);
    Click(panel->closeBtn);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(ui.home->IsShowing());
    EXPECT_TRUE(ui.home->eventBtn->IsOnNotifiIcon());

    Click(ui.home->eventBtn);
    Frames(1);
    // A run of 60 completes only mission 201, falling short of the total of 300 and the best of
    // 100, so this one claim leaves nothing waiting.
    Click(Row(201)->claimBtn);
    Click(panel->closeBtn);
    EXPECT_FALSE(ui.home->eventBtn->IsOnNotifiIcon()) << "everything done is claimed";
}

TEST_F(EventsTest, TheGoButtonClosesTheScreen) {
    ChristmasOn();
    Open();
    sounds.clear();
    Click(Row(201)->goBtn);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(ui.home->IsShowing());
    // Exactly one tap sound: the go button claims nothing and so plays no coin sound.
    EXPECT_EQ(sounds, std::vector<std::string>{SoundController::BTN_TAP});
}

TEST_F(EventsTest, ASkinMissingFromTheCatalogueShowsAQuestionMarkAndPaysNothing) {
    ChristmasOn();
    // Changed before the build, so the missions are set up with the missing item.
    DataManager::Instance().christmasEventData[3].reward = {999};  // 204 names no item
    Build();
    Run(1200);
    Open();
    EventUI* row = Row(204);
    EXPECT_EQ(row->rewardName->text(), "?");
    EXPECT_FALSE(Shown(&row->rewardIcon->gameObject()));
    EXPECT_EQ(CountLog("no catalogue item 999"), 1);
    // Long enough for two more refreshes, each of which looks at the same missing item again.
    Seconds(2.1f);
    EXPECT_EQ(CountLog("no catalogue item 999"), 1) << "logged once, not at every refresh";
    int gold = Record().gold;
    std::size_t owned = Record().collections.size();
    // The mission is complete and its button can be pressed, yet gold, collection and reward panel
    // must all stay as they were.
    Click(row->claimBtn);
    Seconds(1.5f);
    EXPECT_EQ(Record().gold, gold);
    EXPECT_EQ(Record().collections.size(), owned);
    EXPECT_FALSE(ui.controller->rewardPanel->IsShowing());
}

TEST_F(EventsTest, OutsideTheSeasonsTheEventButtonIsHiddenAndProgressReset) {
    // No season window is opened in this test, so the start finds progress and a claim that belong
    // to no running season.
    Record().playerEventDatas = {{EventType::TotalScore, 900}};
    Record().eventIdHasClaim = {201};
    Build();
    EXPECT_FALSE(ui.home->eventBtn->gameObject().activeSelf());
    EXPECT_TRUE(Record().eventIdHasClaim.empty());
    for (const PlayerEventData& entry : Record().playerEventDatas) EXPECT_EQ(entry.value, 0);
}

// The minutes are cut to whole ones and then raised by one, so both 4m 30s and exactly 4m show as
// 5m, and the last 59 seconds show as 1m. A result of 60 minutes carries into the hours, and 24
// hours into the days: 2d 23h 59m 1s becomes 3d 0h 0m.
TEST(EventCountDown, FillsDaysHoursAndMinutesRoundedUp) {
    struct Case {
        std::int64_t remaining;
        bool isEvent;
        const char* label;
    };
    const Case cases[] = {
        {2 * kDay + 3 * 3600 + 4 * 60 + 30, true, "Event ends in: 2d 3h 5m"},
        {2 * kDay + 3 * 3600 + 4 * 60, true, "Event ends in: 2d 3h 5m"},
        {59, true, "Event ends in: 0d 0h 1m"},
        {kDay, true, "Event ends in: 1d 0h 1m"},
        {3 * 3600 + 59 * 60 + 30, true, "Event ends in: 0d 4h 0m"},          // a full hour, not 60m
        {2 * kDay + 23 * 3600 + 59 * 60 + 1, true, "Event ends in: 3d 0h 0m"},  // and a full day
        {5 * kDay, false, "Event has ended."},
    };
    for (const Case& c : cases) {
        // Only the distance between end and now matters, so any base time would do. The last case
        // has five days left but no event, and the flag decides.
        EXPECT_EQ(EventPanel::CountDownLabel(1'000'000 + c.remaining, 1'000'000, c.isEvent), c.label) << c.remaining;
    }
}

}  // namespace
