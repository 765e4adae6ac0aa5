// Pictures of the store and the daily reward for a look, at the reference 540x960 and at a tall
// window: the store ready to trade, cooling down, revealing a skin and sold out; the calendar on
// day 7 and the announcement of a skin. Written to <build>/screens_shots/.
#include "engine/Clock.h"
#include "engine/ui/ScreenMetrics.h"
#include "progress/UnlockRules.h"
#include "screens/ShotCapture.h"
#include "screens/daily/DailyRewardPopup.h"
#include "screens/store/StorePanel.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"

using Status = SaveDataItem::ItemStatus;

namespace {

// Every test here runs once for each ShotSize in the list at the end, and writes one picture per
// size.
class StoreShotsTest : public ShellFixture, public testing::WithParamInterface<ShotSize> {
protected:
    // Has to run before Build(), so that the interface is laid out at the chosen size and reads
    // this record. Tests then adjust the record further.
    void Start() {
        engine::ui::ScreenMetrics::SetSize(GetParam().width, GetParam().height);
        Record().gold = 840;
        Record().PLAYER_SKIN = "cat_5";
    }
    // Adds a collection entry for the item of that name. A name that matches no item adds nothing
    // and reports nothing.
    void Own(const std::string& name, Status status) {
        for (const ItemData& item : DataManager::Instance().itemDatas)
            if (item.name == name) Record().collections.push_back(UnlockRules::EntryFor(item, status));
    }
    // The size becomes part of the file name, such as store_ready_540x960.png, so the two runs do
    // not overwrite each other.
    bool Capture(const std::string& name, float after) {
        return CaptureShot(world, name + "_" + GetParam().name, GetParam().width, GetParam().height, after);
    }
    void OpenStore() {
        Build();
        Click(ui.home->shopBtn);
    }
};

TEST_P(StoreShotsTest, StoreReadyToTrade) {
    Start();
    OpenStore();
    // The run-in takes 2 s and the machine's start 0.6 s, so at 3.2 s the machine is idling.
    EXPECT_TRUE(Capture("store_ready", 3.2f));
}

TEST_P(StoreShotsTest, StoreCatRunningInWhileTheAdCoolsDown) {
    Start();
    // 300 - 108 leaves 192 s, so the countdown opens at 03 : 12. The capture after 1 s falls
    // inside the cat's 2 s run.
    Record().timeCdWatchAds = DataManager::Instance().Now() - 108;
    OpenStore();
    EXPECT_TRUE(Capture("store_cooldown", 1.0f));
}

TEST_P(StoreShotsTest, StoreRevealingATradedSkin) {
    Start();
    OpenStore();
    // Past the 2.6 s of run-in and start, so that the trade button can be open when it is clicked.
    Seconds(3);
    Click(static_cast<StorePanel*>(ui.controller->storePanel)->purchaseBtn);
    EXPECT_TRUE(Capture("store_reveal", 5.5f));
}

TEST_P(StoreShotsTest, StoreCoinsOfAnAdFlyingToItsCounter) {
    Start();
    // Makes the rewarded ad count as earned; without it there would be no coins to picture.
    ads.rewardedEarns = true;
    OpenStore();
    Seconds(3);
    Click(static_cast<StorePanel*>(ui.controller->storePanel)->watchAdsBtn);
    EXPECT_TRUE(Capture("store_ad_coins", 0.9f));
}

TEST_P(StoreShotsTest, StoreSoldOut) {
    Start();
    // Rows are indexed from 0, so a count equal to the number of rows points just past the last
    // one.
    Record().buyShopCount = static_cast<int>(DataManager::Instance().shopDatas.size());
    OpenStore();
    EXPECT_TRUE(Capture("store_soldout", 3.2f));
}

TEST_P(StoreShotsTest, DailyCalendarOnDay7) {
    Start();
    Record().dayLoginCount = 7;
    // Puts the last login on the clock's current day, so the day count above is paired with today.
    Record().lastDayLogin = world.clock().Now().dayOfYear;
    Record().curDailyCointClaim = 100;
    Own("cat_17", Status::HasClaim);
    Own("cat_18", Status::HasUnlocked);
    Build();
    Click(ui.home->dailyRewardBtn);
    EXPECT_TRUE(Capture("daily_calendar", 0.6f));
}

TEST_P(StoreShotsTest, DailyAnnouncingASkin) {
    Start();
    Record().dayLoginCount = 3;
    Record().lastDayLogin = world.clock().Now().dayOfYear;
    Build();
    // Nothing is clicked: the popup is expected to come up by itself after Build().
    EXPECT_TRUE(Capture("daily_announce", 0.8f));
}

TEST_P(StoreShotsTest, DailyGoldFlyingToTheTopBar) {
    Start();
    Record().dayLoginCount = 2;
    Record().lastDayLogin = world.clock().Now().dayOfYear;
    Build();
    EXPECT_TRUE(Capture("daily_gold", 3.9f));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreShotsTest,
                         testing::Values(ShotSize{"540x960", 540, 960}, ShotSize{"540x1200", 540, 1200}),
                         [](const testing::TestParamInfo<ShotSize>& info) {
                             // Any name other than 540x960 becomes "Tall". Test names must be
                             // unique, so a third size needs a new branch here.
                             std::string name = info.param.name;
                             return name == "540x960" ? std::string("Reference") : std::string("Tall");
                         });

}  // namespace
