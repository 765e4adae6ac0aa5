// The daily reward: the check when the home screen starts, the announcing popup that pays gold
// once or hands a skin to the reward panel, and the calendar's tiles with their states.
#include <fstream>

#include "engine/Clock.h"
#include "engine/Trace.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/UnlockRules.h"
#include "round/SoundController.h"
#include "screens/daily/DailyReward.h"
#include "screens/daily/DailyRewardPopup.h"
#include "screens/daily/StartUnlockDailyPopup.h"
#include "screens/rewards/RewardPanel.h"
#include "shell/ShellFixture.h"
#include "support/ScreenBoxes.h"
#include "engine/ui/ScrollRect.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {

// A test first shapes the record, through OnDay and direct writes, and only then calls BuildAll,
// because the home screen's start reads the record and decides there what to announce. The popups
// can be reached through `announce` and `list` only after BuildAll.
class DailyTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The gift list belongs to a singleton that outlives the test, so a copy is kept here and
        // put back in TearDown. Its size also serves as the expected tile count when a test adds
        // an entry of its own.
        gifts = DataManager::Instance().dailyGiftDatas;
        tracePath = (folder / "trace.jsonl").string();
        ASSERT_TRUE(Trace::Open(tracePath));
    }
    void TearDown() override {
        DataManager::Instance().dailyGiftDatas = gifts;
        // This closes whichever trace is open: the first one, or the second that TraceCount has
        // switched to.
        Trace::Close();
        ShellFixture::TearDown();
    }

    int Today() { return world.clock().Now().dayOfYear; }

    // A record on its login day `days`; counted already today unless the day is still to count.
    void OnDay(int days, bool countedToday = true) {
        Record().dayLoginCount = days;
        // Yesterday's number makes the start count a new day, so a record on day 3 becomes day 4.
        // With today's number the count stays as given.
        Record().lastDayLogin = countedToday ? Today() : Today() - 1;
    }

    void BuildAll() {
        Build();
        // The casts are unchecked, and the assertions below catch a null but not a popup of
        // another type. They also leave only this helper when they fail, not the test that called
        // it.
        announce = static_cast<StartUnlockDailyPopup*>(ui.controller->startUnlockDailyPopup);
        list = static_cast<DailyRewardPopup*>(ui.controller->dailyRewardPopup);
        ASSERT_NE(announce, nullptr);
        ASSERT_NE(list, nullptr);
    }

    // The result refers into the gift list itself, so adding an entry can leave it dangling; a
    // test that extends the list takes a copy first. A day without a gift is recorded as a failure
    // and the first entry stands in, which needs a list that is not empty.
    const ItemData& Gift(int day) {
        for (const ItemData& entry : DataManager::Instance().dailyGiftDatas)
            if (entry.day == day) return entry;
        ADD_FAILURE() << "no gift on day " << day;
        return DataManager::Instance().dailyGiftDatas.front();
    }

    void OpenList() {
        Click(ui.home->dailyRewardBtn);
        Frames(1);
        ASSERT_TRUE(list->IsShowing());
    }

    // The first tile with a matching day wins. Tiles are looked up in the popup's current list, so
    // BuildAll must have run and the calendar must have filled its tiles.
    DailyReward* Tile(int day) {
        for (DailyReward* tile : list->dailyRewards)
            if (tile->data.day == day) return tile;
        ADD_FAILURE() << "no tile for day " << day;
        return nullptr;
    }

    // A null object counts as hidden. Only the object's own flag is read, so a hidden parent does
    // not change the answer.
    bool Shown(GameObject* object) { return object && object->activeSelf(); }
    // The fill image sits inside the progress group, so its parent tells whether the whole group
    // is on.
    bool ProgressShown(DailyReward& tile) { return Shown(&tile.processImg->transform().parent()->gameObject()); }

    // Closing the trace completes the file before it is read. Recording then goes on in a second
    // file, so a later call reads the first file again and misses what happened in between; call
    // this after everything that should be counted.
    int TraceCount(const std::string& fragment) {
        Trace::Close();
        std::ifstream in(tracePath);
        int count = 0;
        // Each line adds 0 or 1, so a fragment found twice in one line still counts once.
        for (std::string line; std::getline(in, line);) count += line.find(fragment) != std::string::npos;
        Trace::Open(tracePath + ".more");
        return count;
    }

    std::vector<ItemData> gifts;
    std::string tracePath;
    StartUnlockDailyPopup* announce = nullptr;
    DailyRewardPopup* list = nullptr;
};

// What the home screen's start finds on a given day (list: gold 50 on day 1, 60 on day 2, the
// skin "cat_17" on day 3, gold 80 on day 4).
struct DayCase {
    const char* name;
    // The login day in the record before the start; when the day is still to be counted, the start
    // raises it by one.
    int days;
    bool countedToday;    // false: the day changes while the home screen runs
    bool ownSkinOfDay3;
    int lastDailyGold;    // curDailyCointClaim
    // The test only compares this with 0, so the day number tells the reader which gift is meant
    // but is not itself checked.
    int announcedDay;     // 0: nothing announced
    // Compared with the record's whole gold, which holds because the record starts with none.
    int goldPaid;
    bool skinToRewardPanel;
};

class DailyDayTest : public DailyTest, public testing::WithParamInterface<DayCase> {};

// Each case writes the record, builds the screens, and lets six seconds pass for the bar, the
// reveal, the flying coins and the closing. In the midnight case day 3 is counted up to 4, so day
// 4's gold of 80 is announced and paid.
TEST_P(DailyDayTest, TheHomeScreensStartAnnouncesAndPaysTheDuesReward) {
    const DayCase c = GetParam();
    OnDay(c.days, c.countedToday);
    Record().curDailyCointClaim = c.lastDailyGold;
    const ItemData skin = Gift(3);
    // HasClaim marks the skin as owned, so day 3 has nothing left to offer.
    if (c.ownSkinOfDay3) Record().collections.push_back(UnlockRules::EntryFor(skin, Status::HasClaim));
    BuildAll();
    EXPECT_EQ(Record().dayLoginCount, c.countedToday ? c.days : c.days + 1) << "the day is counted once";
    EXPECT_EQ(announce->IsShowing(), c.announcedDay != 0);
    Seconds(6);
    EXPECT_EQ(Record().gold, c.goldPaid);
    EXPECT_EQ(ui.controller->rewardPanel->IsShowing(), c.skinToRewardPanel);
    EXPECT_FALSE(announce->IsShowing()) << "the popup closes by itself";
    if (c.goldPaid > 0) {
        // The paid amount is what remembers the payment: a record on day 2 that already holds 60
        // announces nothing.
        EXPECT_EQ(Record().curDailyCointClaim, c.goldPaid);
        EXPECT_EQ(ui.topbar->goldTxt->text(), std::to_string(c.goldPaid)) << "the counter has rolled";
    }
    if (c.skinToRewardPanel) {
        ASSERT_NE(Record().FindCollection(skin.id), nullptr);
        EXPECT_EQ(Record().FindCollection(skin.id)->unlockType, ItemUnlockType::DailyLogin);
    }
    // Announcing writes one event and paying gold writes another: gold of the day gives 1 + 1 = 2,
    // a skin gives 1 + 0 = 1, and a start with nothing due gives 0.
    EXPECT_EQ(TraceCount("\"event\":\"daily\""), (c.announcedDay ? 1 : 0) + (c.goldPaid ? 1 : 0));

    // Announced once: the next start of the home screen (another run later) finds nothing.
    DataManager::Instance().UpdateDailyRewardItem();
    // One frame would let a second announcement appear, and the six seconds below would let a
    // second payment land.
    Frames(1);
    EXPECT_FALSE(announce->IsShowing());
    Seconds(6);
    EXPECT_EQ(Record().gold, c.goldPaid) << "gold is paid once";
}

// Two cases pin down the difference between gifts. Day 1's gold is not made up for on day 3,
// although it was never paid, while day 3's skin is still announced on day 5 as long as it is not
// owned.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyDayTest,
    testing::Values(DayCase{"FirstStartEver", 0, true, false, 0, 0, 0, false},
                    DayCase{"GoldOfTheDay", 1, true, false, 0, 1, 50, false},
                    DayCase{"GoldAlreadyPaid", 2, true, false, 60, 0, 0, false},
                    DayCase{"SkinOfTheDay", 3, true, false, 0, 3, 0, true},
                    DayCase{"SkinOwnedAndGoldOfDay1Past", 3, true, true, 0, 0, 0, false},
                    DayCase{"MidnightOnTheHomeScreen", 3, false, true, 0, 4, 80, false},
                    DayCase{"SkinStillDueLater", 5, true, false, 90, 3, 0, true}),
    [](const testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST_F(DailyTest, TheAnnouncementFillsItsBarToTheDay) {
    OnDay(1);
    // Emptied before the build, so that the first sound in the list comes from the start itself.
    sounds.clear();
    BuildAll();
    ASSERT_TRUE(announce->IsShowing());
    EXPECT_TRUE(Shown(announce->process));
    EXPECT_FALSE(Shown(announce->info));
    EXPECT_EQ(announce->progessTxt->text(), "1 / 1 Day");
    EXPECT_EQ(announce->nameTxt->text(), "50 Gold");
    EXPECT_EQ(sounds.front(), SoundController::FILL_BAR);
    // On day 1 the bar runs from 0/1 to 1/1, so half a second in it stands near 0.5. It is full by
    // 1.7 seconds, and by 2.2 seconds the reward has replaced it.
    Seconds(0.5f);
    EXPECT_NEAR(announce->processBar->fillAmount(), 0.5f, 0.05f) << "from the day before to the day";
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(announce->processBar->fillAmount(), 1.f);
    Seconds(0.5f);
    EXPECT_FALSE(Shown(announce->process));
    EXPECT_TRUE(Shown(announce->info));
    EXPECT_EQ(Record().gold, 0) << "paid when the coins land";
}

// The payment must not depend on a tween reaching its end. Killing all tweens at 3.2 seconds, with
// the gold still at 0, must still lead to 50 gold, a closed popup and a single claim in the trace.
TEST_F(DailyTest, TheGoldArrivesEvenWhenARunClearsEveryTweenWhileTheCoinsFly) {
    OnDay(1);
    BuildAll();
    Seconds(3.2f);  // the bar, the reveal, then the coins are in the air
    ASSERT_EQ(Record().gold, 0);
    Tweens::KillAll();  // what a block hitting the cat does
    Seconds(2.5f);
    EXPECT_EQ(Record().gold, 50);
    EXPECT_EQ(Record().curDailyCointClaim, 50);
    Seconds(1);
    EXPECT_FALSE(announce->IsShowing());
    EXPECT_EQ(TraceCount("\"claimed\":true"), 1) << "paid once";
}

TEST_F(DailyTest, TilesShowEachDaysState) {
    OnDay(4);
    // This equals day 4's gift of 80, so no gold is due at the start.
    Record().curDailyCointClaim = 80;  // today's gold was paid
    const ItemData skin = Gift(3);
    // HasUnlocked means earned but not yet claimed; the tile offers the ad for it. HasClaim is the
    // state after the claim.
    Record().collections.push_back(UnlockRules::EntryFor(skin, Status::HasUnlocked));
    BuildAll();
    OpenList();
    ASSERT_EQ(list->dailyRewards.size(), DataManager::Instance().dailyGiftDatas.size());
    DailyReward& gold = *Tile(2);
    EXPECT_TRUE(Shown(gold.checkedIcon)) << "a gold tile past its day shows taken, paid or not";
    EXPECT_FALSE(ProgressShown(gold));
    DailyReward& earned = *Tile(3);
    EXPECT_TRUE(Shown(earned.adsIcon));
    EXPECT_FALSE(Shown(earned.checkedIcon));
    EXPECT_TRUE(earned.btn->interactable);
    // Login day 4 towards day 10 gives the label "4 / 10 Day" and a fill of 4 / 10 = 0.4.
    DailyReward& later = *Tile(10);
    EXPECT_TRUE(ProgressShown(later));
    EXPECT_EQ(later.dayTxt->text(), "4 / 10 Day");
    EXPECT_FLOAT_EQ(later.processImg->fillAmount(), 0.4f);
    EXPECT_FALSE(later.btn->interactable);
    EXPECT_EQ(later.itemNameTxt->text(), "LEMON CHERRY");
    EXPECT_TRUE(ui.home->dailyRewardBtn->notifiIcon->activeSelf()) << "a skin to claim";

    // Claimed with an ad: taken at once, owned, and new in the collection.
    ads.rewardedEarns = true;
    Click(earned.btn);
    EXPECT_EQ(Record().FindCollection(skin.id)->status, Status::HasClaim);
    EXPECT_EQ(Record().FindCollection(skin.id)->unlockType, ItemUnlockType::DailyLogin);
    EXPECT_TRUE(Shown(earned.checkedIcon));
    EXPECT_FALSE(Shown(earned.adsIcon));
    EXPECT_FALSE(earned.btn->interactable);
    // The dot is checked after the calendar closes, when the only skin waiting has been claimed.
    Click(list->confirmBtn);
    EXPECT_FALSE(list->IsShowing());
    EXPECT_FALSE(ui.home->dailyRewardBtn->notifiIcon->activeSelf()) << "nothing left to claim";
    EXPECT_EQ(TraceCount("\"reward\":\"cat_17\",\"claimed\":true"), 1);
}

TEST_F(DailyTest, AFailedAdLeavesTheTileClaimableAndClaimedTilesStayClaimedAfterARestart) {
    OnDay(7);
    Record().curDailyCointClaim = 0;
    Record().collections.push_back(UnlockRules::EntryFor(Gift(3), Status::HasUnlocked));
    Record().collections.push_back(UnlockRules::EntryFor(Gift(7), Status::HasUnlocked));
    BuildAll();
    OpenList();
    // No reward is set to be earned yet, so this ad ends without one and the skin must stay
    // HasUnlocked.
    Click(Tile(3)->btn);
    EXPECT_EQ(Record().FindCollection(Gift(3).id)->status, Status::HasUnlocked);
    EXPECT_TRUE(Shown(Tile(3)->adsIcon));
    ads.rewardedEarns = true;
    Click(Tile(7)->btn);
    Click(list->confirmBtn);

    // The record as saved and read back by the next start.
    std::optional<PlayerData> restored = PlayerData::FromJsonText(Record().ToJsonText());
    ASSERT_TRUE(restored.has_value());
    // The record is replaced in place, so the screens already built must show the restored state
    // when the calendar opens again.
    Record() = *restored;
    OpenList();
    EXPECT_TRUE(Shown(Tile(7)->checkedIcon));
    EXPECT_FALSE(Tile(7)->btn->interactable);
    EXPECT_TRUE(Shown(Tile(3)->adsIcon));
    EXPECT_TRUE(Tile(3)->btn->interactable);
    Click(Tile(3)->btn);  // one claim action per tile, even after a refresh
    // One failed ad for tile 3, one for tile 7, and one more for tile 3 make three. A claim action
    // added again by the refresh would make it four.
    EXPECT_EQ(ads.rewardeds, 3);
}

TEST_F(DailyTest, AListEntryNamingAMissingSkinIsLeftOutAndTheRestShows) {
    ItemData ghost = Gift(3);
    ghost.id = 9999;
    ghost.name = "cat_9999";
    // The entry falls due on the login day used below. Day 2's own gold of 60 is marked as paid,
    // so an announcement could only come from this entry.
    ghost.day = 2;
    DataManager::Instance().dailyGiftDatas.push_back(ghost);
    OnDay(2);
    Record().curDailyCointClaim = 60;
    BuildAll();
    EXPECT_FALSE(announce->IsShowing()) << "the missing skin is not offered";
    EXPECT_GE(CountLog("names skin 9999"), 1);
    OpenList();
    // The copy from SetUp was taken before the extra entry, so its size is the number of tiles
    // that should remain.
    EXPECT_EQ(list->dailyRewards.size(), gifts.size());
    EXPECT_GE(CountLog("names skin 9999 ('cat_9999'), which the catalogue does not have; skipped"), 1);
}

}  // namespace

// Later in the month the calendar opens on today's row, with today's tile marked, and the list
// still scrolls back to day 1.
TEST_F(DailyTest, TheCalendarOpensOnTodaysRowWithTodaysTileMarked) {
    OnDay(20);
    Record().curDailyCointClaim = 240;
    BuildAll();
    OpenList();
    Frames(2);
    ASSERT_NE(list->scroll, nullptr);
    auto* view = list->scroll->transform().parent() ? &list->scroll->gameObject() : nullptr;
    ASSERT_NE(view, nullptr);
    // The view stays put while its content scrolls, so its box is taken once; each tile's box is
    // measured anew at every call.
    ui::Rect seen = screen_boxes::Box(*view);
    // A tile counts as in sight only when its full height lies inside the view, with one unit of
    // slack at either edge.
    auto inSight = [&](int day) {
        ui::Rect box = screen_boxes::Box(Tile(day)->gameObject());
        return box.y >= seen.y - 1 && box.yMax() <= seen.yMax() + 1;
    };
    EXPECT_TRUE(inSight(20)) << "today's tile is in the view";
    EXPECT_FALSE(inSight(1)) << "the first days are scrolled past";
    EXPECT_EQ(Tile(20)->dayNameTxt->text(), "Today");
    EXPECT_EQ(Tile(19)->dayNameTxt->text(), "Day 19");
    EXPECT_EQ(Tile(21)->dayNameTxt->text(), "Day 21");

    // Position 1 is the top of the list and 0 the bottom.
    list->scroll->SetVerticalNormalizedPosition(1);
    Frames(1);
    EXPECT_TRUE(inSight(1));
    EXPECT_LE(DailyRewardPopup::ScrollPositionFor(0, 10, 3.5f), 1.f);
    // The arguments are the row counted from 0, the number of rows, and how many rows fit in the
    // view. Row 9 of 10 is the last, hence 0. With 3 rows and room for 3.5 there is nothing to
    // scroll, so the answer is 1 even for row 4.
    EXPECT_FLOAT_EQ(DailyRewardPopup::ScrollPositionFor(9, 10, 3.5f), 0.f) << "the last row: the bottom";
    EXPECT_FLOAT_EQ(DailyRewardPopup::ScrollPositionFor(4, 3, 3.5f), 1.f) << "everything fits: the top";
}

// A skin earned days ago and not yet claimed comes first: the calendar opens on its row.
TEST_F(DailyTest, TheCalendarOpensOnASkinStillToClaim) {
    OnDay(20);
    Record().curDailyCointClaim = 240;
    // This entry is the only difference from the record of the test above, so it alone must move
    // the opening position from day 20 to day 3.
    Record().collections.push_back(UnlockRules::EntryFor(Gift(3), Status::HasUnlocked));
    BuildAll();
    OpenList();
    Frames(2);
    ui::Rect seen = screen_boxes::Box(list->scroll->gameObject());
    ui::Rect box = screen_boxes::Box(Tile(3)->gameObject());
    EXPECT_TRUE(box.y >= seen.y - 1 && box.yMax() <= seen.yMax() + 1) << "the claimable skin is in the view";
}
