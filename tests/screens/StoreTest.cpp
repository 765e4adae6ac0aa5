// The store: the machine's states driving the trade, rising prices, the random unowned skin, the
// ad's gold and its cool-down against the stored time, and records the store cannot fully use.
#include <fstream>

#include "engine/Clock.h"
#include "engine/Trace.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "progress/UnlockRules.h"
#include "round/SoundController.h"
#include "screens/collection/ItemUI.h"
#include "screens/collection/SkinPanel.h"
#include "screens/rewards/UnlockItemPopup.h"
#include "screens/store/AdCooldown.h"
#include "screens/store/StorePanel.h"
#include "screens/TraceLines.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {

// It lies 43200 s past a multiple of 86400, which makes it noon UTC and gives the clock times
// noted in the cases below.
constexpr std::int64_t kNoon = 1798200000;  // a whole minute; only differences matter

struct CooldownCase {
    std::int64_t stamp;  // relative to now
    // Can be negative once the wait is over; the text then stays at 00 : 00.
    std::int64_t remaining;
    const char* text;
};

class AdCooldownTest : public testing::TestWithParam<CooldownCase> {};

// The remaining time is 300 minus the seconds since the stamp, capped at 300 but not at 0. A stamp
// of -210 gives 90, while +3600 would give 3900 and is cut to 300.
TEST_P(AdCooldownTest, CountsFromTheStoredRewardTimeAndNeverPastFiveMinutes) {
    const CooldownCase c = GetParam();
    std::int64_t remaining = AdCooldown::Remaining(kNoon + c.stamp, kNoon);
    EXPECT_EQ(remaining, c.remaining);
    EXPECT_EQ(AdCooldown::Text(remaining), c.text);
}

// The stamp of -kNoon stands for a stored 0, and its remaining time stays far below zero. The
// stamp of 1 is the smallest one ahead of the clock, where the uncapped result would be 301.
INSTANTIATE_TEST_SUITE_P(Times, AdCooldownTest,
                         testing::Values(CooldownCase{0, 300, "05 : 00"},          // earned just now
                                         CooldownCase{-210, 90, "01 : 30"},       // 12:03:30
                                         CooldownCase{-300, 0, "00 : 00"},        // 12:05:00: ready
                                         CooldownCase{-kNoon, 300 - kNoon, "00 : 00"},  // never watched
                                         CooldownCase{3600, 300, "05 : 00"},      // clock moved back an hour
                                         CooldownCase{1, 300, "05 : 00"}));

class StoreTest : public ShellFixture {
protected:
    // The trace is opened before any test builds the interface, so events from the build onwards
    // can be read back.
    void SetUp() override {
        ShellFixture::SetUp();
        tracePath = (folder / "trace.jsonl").string();
        ASSERT_TRUE(Trace::Open(tracePath));
    }
    void TearDown() override {
        Trace::Close();
        ShellFixture::TearDown();
    }

    // The cast relies on the fixture's world running on a FixedClock. Set() lets a test jump ahead
    // without running the frames between.
    FixedClock& Clock() { return static_cast<FixedClock&>(world.clock()); }
    std::int64_t Now() { return DataManager::Instance().Now(); }

    // Builds the interface on the first call and reuses it afterwards, so a second call in the
    // same test is a return visit to the same store. Changes to the record that the build must see
    // belong before the first call.
    void Open() {
        if (!ui.controller) Build();
        store = static_cast<StorePanel*>(ui.controller->storePanel);
        ASSERT_NE(store, nullptr);
        Click(ui.home->shopBtn);
        Frames(1);
        ASSERT_TRUE(store->IsShowing());
    }
    // The cat runs in (2 s), the machine starts (0.6 s) and idles.
    void WaitForMachine() {
        // 2 + 0.6 = 2.6 s, with 0.2 s to spare.
        Seconds(2.8f);
        ASSERT_EQ(store->anim->CurrentAnimationName(), "idle");
    }
    // The row to pass is the number of trades already made: row 0 is the first price, row 1 the
    // price after one trade.
    int Price(int row) { return DataManager::Instance().shopDatas[static_cast<std::size_t>(row)].price; }
    int Ad(int row) { return DataManager::Instance().shopDatas[static_cast<std::size_t>(row)].ad; }
    // Takes the parents into account, unlike HomeShopDot, which reads the icon's own flag because
    // the home screen above it is switched off. Null counts as not shown.
    bool Shown(GameObject* object) { return object && object->activeInHierarchy(); }
    // The home screen is hidden behind the store; its dot is set all the same.
    bool HomeShopDot() { return ui.home->shopBtn->notifiIcon->activeSelf(); }
    bool CountdownShown() { return Shown(&store->cdTxt->gameObject()); }

    // Reading closes the trace, so events after this call are not recorded. Call it once the
    // test's actions are done.
    std::vector<std::string> TraceLines(const std::string& event) { return ReadTraceLines(tracePath, event); }

    std::string tracePath;
    // Null until Open() has run; a test that enters the store another way must set it before using
    // WaitForMachine().
    StorePanel* store = nullptr;
};

TEST_F(StoreTest, TheTradeOpensOnlyWhenTheMachineHasStartedAndTheGoldCoversThePrice) {
    // Exactly the price, the smallest amount that should open the trade.
    Record().gold = Price(0);
    Open();
    EXPECT_EQ(store->anim->CurrentAnimationName(), "no start");
    EXPECT_EQ(store->character->CurrentAnimationName(), "run");
    EXPECT_EQ(store->character->SkinName(), Record().PLAYER_SKIN);
    EXPECT_FALSE(store->purchaseBtn->interactable) << "the cat is still running in";
    EXPECT_EQ(store->priceTxt->text(), std::to_string(Price(0)));
    EXPECT_EQ(store->goldTxt->text(), std::to_string(Price(0)));
    EXPECT_FALSE(ui.home->IsShowing()) << "the store takes the whole screen";

    // Lands between the two limits: the 2 s run is over, but the machine's 0.6 s start is not, so
    // the button must still be shut.
    Seconds(2.1f);
    EXPECT_EQ(store->character->CurrentAnimationName(), "main");
    EXPECT_EQ(store->anim->CurrentAnimationName(), "start");
    EXPECT_FALSE(store->purchaseBtn->interactable);
    WaitForMachine();
    EXPECT_TRUE(store->purchaseBtn->interactable) << "gold exactly the price is enough";

    // One short: the machine idles but the trade stays shut.
    DataManager::Instance().SetGold(Price(0) - 1);
    // The gold changes while the store is open, and the button must follow without the store being
    // reopened.
    EXPECT_FALSE(store->purchaseBtn->interactable);
}

TEST_F(StoreTest, ATradeGrantsAnUnownedStoreSkinChargesTheRowAndMovesToTheNext) {
    Record().gold = Price(0);
    Open();
    WaitForMachine();
    // The skin is picked at random, so the test compares how many are unowned before and after
    // instead of expecting a certain name.
    std::size_t unowned = StorePanel::UnownedShopItems().size();
    ASSERT_GT(unowned, 0u);
    sounds.clear();
    Click(store->purchaseBtn);
    EXPECT_EQ(store->anim->CurrentAnimationName(), "trade");
    EXPECT_FALSE(store->purchaseBtn->interactable);
    EXPECT_EQ(Record().gold, Price(0)) << "nothing is taken before the machine has traded";

    // Long enough for the trade animation to end and the reveal to open, and short enough that the
    // reveal is still up.
    Seconds(1.7f);
    EXPECT_EQ(Record().gold, 0) << "gold exactly the price ends at 0";
    EXPECT_EQ(Record().buyShopCount, 1);
    EXPECT_EQ(StorePanel::UnownedShopItems().size(), unowned - 1);
    // The new skin is appended, so it is the last entry. This is a reference into the vector, so
    // nothing may be added to the collection while it is in use.
    const SaveDataItem& granted = Record().collections.back();
    EXPECT_EQ(granted.unlockType, ItemUnlockType::Shop);
    EXPECT_EQ(granted.status, Status::HasClaim);
    EXPECT_TRUE(ui.controller->unlockItemPopup->IsShowing()) << "the skin is revealed";
    EXPECT_EQ(store->anim->CurrentAnimationName(), "idle");
    EXPECT_EQ(store->priceTxt->text(), std::to_string(Price(1))) << "the next row's price";
    EXPECT_EQ(store->amountAdsTxt->text(), std::to_string(Ad(1))) << "and its ad reward";
    EXPECT_EQ(store->goldTxt->text(), "0");
    // Comparing the whole list checks the order and also that no other sound was played.
    EXPECT_EQ(sounds, (std::vector<std::string>{SoundController::BTN_TAP, SoundController::UNLOCK_CASE}));

    // The reveal closes by itself and leaves the store open.
    Seconds(6.5f);
    EXPECT_FALSE(ui.controller->unlockItemPopup->IsShowing());
    EXPECT_TRUE(store->IsShowing());

    // Read last because it closes the trace. One trade must leave exactly one purchase line.
    std::vector<std::string> purchases = TraceLines("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_NE(purchases[0].find("\"item\":\"" + granted.name + "\""), std::string::npos) << purchases[0];
    EXPECT_NE(purchases[0].find("\"price\":" + std::to_string(Price(0))), std::string::npos);
    EXPECT_NE(purchases[0].find("\"goldAfter\":0"), std::string::npos);
}

TEST_F(StoreTest, WithEveryStoreSkinOwnedATradeChargesNothing) {
    // The list is fetched once, before the first entry is added, so the loop covers all the skins
    // that were unowned at the start.
    for (const ItemData* item : StorePanel::UnownedShopItems())
        Record().collections.push_back(UnlockRules::EntryFor(*item, Status::HasClaim));
    Record().gold = 5000;
    Open();
    // Taken after opening, so that the comparison below measures the trade alone.
    std::size_t owned = Record().collections.size();
    WaitForMachine();
    Click(store->purchaseBtn);
    Seconds(1.7f);
    EXPECT_EQ(Record().gold, 5000);
    // The row does not advance either, so the next trade would still be at the first price.
    EXPECT_EQ(Record().buyShopCount, 0);
    EXPECT_EQ(Record().collections.size(), owned);
    EXPECT_FALSE(ui.controller->unlockItemPopup->IsShowing());
    EXPECT_EQ(store->anim->CurrentAnimationName(), "idle");
    // 5000 gold is still there, but the button does not reopen after a trade that had nothing to
    // give.
    EXPECT_FALSE(store->purchaseBtn->interactable) << "shut until the gold changes";
    EXPECT_TRUE(TraceLines("purchase").empty());
}

TEST_F(StoreTest, PastTheLastPriceRowThePriceIsHiddenAndTheTradeShut) {
    // The valid rows are 0 to size() - 1, so this count is the first without a price. The large
    // sum of gold rules out a lack of money as the reason for the shut button.
    Record().buyShopCount = static_cast<int>(DataManager::Instance().shopDatas.size());
    Record().gold = 1000000;
    Open();
    WaitForMachine();
    EXPECT_FALSE(Shown(store->priceGroup));
    EXPECT_TRUE(Shown(store->soldOut));
    EXPECT_FALSE(store->purchaseBtn->interactable);
    // The price and the ad reward part ways here: past the end there is no price, while the ad
    // falls back to the last row.
    EXPECT_EQ(store->amountAdsTxt->text(), std::to_string(DataManager::Instance().shopDatas.back().ad))
        << "ads still pay the last row's gold";
    EXPECT_EQ(CountLog("has no price row"), 1);
}

TEST_F(StoreTest, ARecordTheStoreCannotUseOpensAndKeepsEverythingElse) {
    // Three separate troubles in one record: negative gold, a trade count past the rows, and a
    // collection entry with an unknown id. Each must be logged once and left as it is.
    Record().gold = -40;
    Record().buyShopCount = 99;
    SaveDataItem stranger;
    stranger.id = 4242;
    stranger.name = "cat_4242";
    stranger.status = Status::HasClaim;
    Record().collections.push_back(stranger);
    Record().highScore = 77;
    Open();
    WaitForMachine();
    // The value is shown as stored, not raised to 0, and the record keeps it too.
    EXPECT_EQ(store->goldTxt->text(), "-40");
    EXPECT_FALSE(store->purchaseBtn->interactable);
    EXPECT_EQ(CountLog("gold is negative (-40)"), 1);
    EXPECT_EQ(CountLog("collection entry 4242"), 1);
    EXPECT_EQ(CountLog("buyShopCount 99"), 1);
    EXPECT_TRUE(Record().HasCollection(4242)) << "nothing is removed";
    EXPECT_EQ(Record().highScore, 77);
    EXPECT_EQ(Record().gold, -40);
}

TEST_F(StoreTest, TheAdPaysTheRowsGoldAndCoolsDownFiveMinutesAcrossVisits) {
    Open();
    // First visit: ready at once.
    EXPECT_TRUE(store->watchAdsBtn->interactable);
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(store->watchAdsBtn->IsOnNotifiIcon());
    EXPECT_TRUE(HomeShopDot());

    ads.rewardedEarns = true;
    sounds.clear();
    // Read before the click, so that the stored stamp can be compared with the moment of the
    // press.
    std::int64_t rewardTime = Now();
    Click(store->watchAdsBtn);
    EXPECT_EQ(Record().timeCdWatchAds, rewardTime);
    EXPECT_EQ(sounds, (std::vector<std::string>{SoundController::BTN_TAP, SoundController::CLAIM_COIN}));
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(store->cdTxt->text(), "05 : 00");
    EXPECT_FALSE(store->watchAdsBtn->interactable);
    EXPECT_FALSE(HomeShopDot());
    // The stamp is stored at once but the gold is paid later, when the coins land; the 2.5 s below
    // cover their flight and the rolling counter.
    EXPECT_EQ(Record().gold, 0) << "the gold arrives with the coins";
    Seconds(2.5f);
    EXPECT_EQ(Record().gold, Ad(0));
    EXPECT_EQ(store->goldTxt->text(), std::to_string(Ad(0))) << "the counter has rolled";

    // Closed at once; back at 12:03:30.
    Click(store->backBtn);
    // 210 of the 300 seconds are gone, which leaves 90, shown as 01 : 30. The clock jumps while
    // the store is closed, so the wait must come from the stored stamp and not from a running
    // timer.
    Clock().Set(rewardTime + 210);
    Open();
    EXPECT_EQ(store->cdTxt->text(), "01 : 30");
    // About 299.5 s after the reward, still just short of five minutes. The next second crosses
    // the limit and the button opens while the store is in view.
    Seconds(89.5f);
    EXPECT_FALSE(store->watchAdsBtn->interactable);
    Seconds(1);
    EXPECT_TRUE(store->watchAdsBtn->interactable) << "ready again at 12:05:00";
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(HomeShopDot());

    // An ad that is not watched to the end pays nothing and starts no cool-down.
    ads.rewardedEarns = false;
    int gold = Record().gold;
    Click(store->watchAdsBtn);
    Seconds(2.5f);
    EXPECT_EQ(Record().gold, gold);
    EXPECT_TRUE(store->watchAdsBtn->interactable);
}

TEST_F(StoreTest, AStampAheadOfTheClockWaitsNoLongerThanFiveMinutes) {
    // Without a cap the wait would be 300 + 86400 = 86700 s.
    Record().timeCdWatchAds = DataManager::Instance().Now() + 86400;  // the clock was set back a day
    Open();
    EXPECT_EQ(store->cdTxt->text(), "05 : 00");
    // Opening moves the stored stamp back to the present. If only the shown time were capped, each
    // visit would begin at five minutes again.
    EXPECT_EQ(Record().timeCdWatchAds, Now()) << "counted from now";
    EXPECT_EQ(CountLog("ahead of the clock"), 1);
    Click(store->backBtn);
    Seconds(150);
    Open();
    // 150 of the 300 seconds have passed since the stamp was corrected.
    EXPECT_EQ(store->cdTxt->text(), "02 : 30") << "reopening does not restart the wait";
    // 150 + 150.5 = 300.5 s in total, just past the end of the wait.
    Seconds(150.5f);
    EXPECT_TRUE(store->watchAdsBtn->interactable);
}

TEST_F(StoreTest, TheCollectionsStoreButtonOpensTheStoreAndTheSkinIsOwnedThere) {
    Record().gold = Price(0);
    Build();
    Click(ui.home->collectionBtn);
    auto* skins = static_cast<SkinPanel*>(ui.controller->skinPanel);
    ASSERT_TRUE(skins->IsShowing());
    // A locked store skin's view offers the store.
    ItemUI* locked = nullptr;
    // Keeps the first cell whose skin comes from the store. It is picked by unlock type alone, so
    // the record must not already own that skin; this test adds none.
    for (ItemUI* cell : skins->itemsUI[0])
        if (!locked && cell->unlockType == ItemUnlockType::Shop) locked = cell;
    ASSERT_NE(locked, nullptr);
    // Calls the cell's handler directly, which opens the skin's view with the button to the store.
    locked->OnBtnItemClicked();
    ASSERT_TRUE(skins->IsInfoShowing());
    Click(skins->buyFromShopBtn);
    Frames(1);
    // Open() is not used on this way in, so the pointer is set here for WaitForMachine() and the
    // clicks below.
    store = static_cast<StorePanel*>(ui.controller->storePanel);
    ASSERT_TRUE(store->IsShowing());
    EXPECT_FALSE(skins->IsShowing());
    WaitForMachine();
    Click(store->purchaseBtn);
    // Covers the trade (1.7 s) and the reveal that closes by itself (6.5 s), 8.2 s together, so
    // the back button is clicked with the reveal gone.
    Seconds(8.5f);
    Click(store->backBtn);
    EXPECT_TRUE(ui.home->IsShowing());
    EXPECT_EQ(Record().collections.back().status, Status::HasClaim);
    EXPECT_EQ(Record().collections.back().unlockType, ItemUnlockType::Shop);
    // HasClaim marks a skin that is owned but not yet looked at in the collection, which is what
    // lights the dot.
    EXPECT_TRUE(ui.home->collectionBtn->IsOnNotifiIcon()) << "a new skin waits in the collection";
}

}  // namespace
