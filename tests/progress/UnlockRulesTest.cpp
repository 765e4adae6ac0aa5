/*
 * Pins the rules that turn a player's progress into owned items, rewards and offers. The functions
 * work on a plain PlayerData record and a catalogue passed in, so each case builds both by hand,
 * calls a rule and reads the result from the return value or the record. Sweeps and start gifts
 * add collection entries, the daily check picks one reward and may add a skin, and the remaining
 * rules update counters or choose the next goal and price. Limits differ from rule to rule: a
 * score must exceed an item's count, while gold only has to reach the price.
 */
#include <vector>

#include <gtest/gtest.h>

#include "progress/UnlockRules.h"

namespace {

using ItemStatus = SaveDataItem::ItemStatus;

// The meaning of count depends on the kind: a score to beat for the two score kinds, the day for
// the daily skins built below.
ItemData Item(int id, ItemUnlockType kind, int count, ItemType type = ItemType::PlayerSkin) {
    ItemData item;
    item.id = id;
    item.name = "item_" + std::to_string(id);
    item.displayname = "Item " + std::to_string(id);
    item.type = type;
    item.unlocktype = kind;
    item.count = count;
    return item;
}

// Gold entries all share id 1, so the tests tell them apart by day or amount.
ItemData DailyGold(int day, int amount) {
    ItemData entry;
    entry.id = 1;
    entry.name = "gold";
    entry.count = amount;
    entry.day = day;
    return entry;
}

// The day is stored twice, as count and as day, as the catalogue form and the daily list each have
// their own field.
ItemData DailySkin(int id, int day) {
    ItemData entry = Item(id, ItemUnlockType::DailyLogin, day);
    entry.day = day;
    return entry;
}

// An item without an entry gives an empty optional, which keeps "not owned" distinct from every
// status value.
std::optional<ItemStatus> StatusOf(const PlayerData& record, int id) {
    const SaveDataItem* entry = record.FindCollection(id);
    return entry ? std::optional(entry->status) : std::nullopt;
}

}  // namespace

struct SweepCase {
    int count;
    int progress;
    std::optional<ItemStatus> expected;
};

class ScoreSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ScoreSweep, ThresholdIsStrictlyAboveCount) {
    const SweepCase& c = GetParam();
    for (ItemUnlockType kind : {ItemUnlockType::HighestScore, ItemUnlockType::TotalScore}) {
        PlayerData record;
        std::vector<ItemData> catalogue = {Item(10, kind, c.count)};
        // Progress is passed separately and the record's own scores stay at their defaults, so the
        // outcome depends on the argument alone.
        UnlockRules::SweepScoreUnlocks(record, catalogue, kind, c.progress);
        EXPECT_EQ(StatusOf(record, 10), c.expected) << "count " << c.count << " progress " << c.progress;
    }
}

// With count 50, progress 49 and 50 give nothing and 51 unlocks. Count 0 at progress 0 is the
// exception to the strict comparison: the item is granted at once, and as HasUsed instead of
// HasUnlocked.
INSTANTIATE_TEST_SUITE_P(Thresholds, ScoreSweep,
                         ::testing::Values(SweepCase{50, 50, std::nullopt}, SweepCase{50, 51, ItemStatus::HasUnlocked},
                                           SweepCase{50, 49, std::nullopt}, SweepCase{100, 101, ItemStatus::HasUnlocked},
                                           SweepCase{0, 0, ItemStatus::HasUsed},
                                           // count 0 met after the player scored: unlocked like any other
                                           SweepCase{0, 1, ItemStatus::HasUnlocked}));

TEST(UnlockRules, SweepTouchesOnlyItsKindAndNeverChangesAnEntry) {
    PlayerData record;
    // This entry's count of 5 is well below the progress of 20, so a sweep that did not look for
    // existing entries would add it again or reset it to HasUnlocked.
    record.collections.push_back(UnlockRules::EntryFor(Item(2, ItemUnlockType::HighestScore, 5), ItemStatus::HasUsed));
    std::vector<ItemData> catalogue = {Item(1, ItemUnlockType::HighestScore, 10), Item(2, ItemUnlockType::HighestScore, 5),
                                       Item(3, ItemUnlockType::TotalScore, 1), Item(4, ItemUnlockType::Shop, 0),
                                       Item(5, ItemUnlockType::HighestScore, 30)};
    // Items 3 and 4 have counts below 20 and are held back by their kind alone; item 5 has the
    // right kind but needs more than 30. That leaves item 1 as the single addition.
    int added = UnlockRules::SweepScoreUnlocks(record, catalogue, ItemUnlockType::HighestScore, 20);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(StatusOf(record, 1), ItemStatus::HasUnlocked);
    EXPECT_EQ(StatusOf(record, 2), ItemStatus::HasUsed);
    EXPECT_FALSE(StatusOf(record, 3));
    EXPECT_FALSE(StatusOf(record, 4));
    EXPECT_FALSE(StatusOf(record, 5));
    // A second sweep adds nothing more.
    EXPECT_EQ(UnlockRules::SweepScoreUnlocks(record, catalogue, ItemUnlockType::HighestScore, 20), 0);
    EXPECT_EQ(record.collections.size(), 2u);
    // The new entry copies the catalogue item.
    const SaveDataItem& entry = record.collections.back();
    EXPECT_EQ(entry.name, "item_1");
    EXPECT_EQ(entry.displayName, "Item 1");
    EXPECT_EQ(entry.unlockType, ItemUnlockType::HighestScore);
}

TEST(UnlockRules, FirstStartOwnsOtherKindsAndTheFreeScoreSkins) {
    PlayerData record;
    std::vector<ItemData> catalogue = {
        Item(101, ItemUnlockType::HighestScore, 0), Item(102, ItemUnlockType::HighestScore, 10),
        Item(200, ItemUnlockType::TotalScore, 0, ItemType::TofuSkin), Item(201, ItemUnlockType::TotalScore, 100),
        Item(300, ItemUnlockType::Collect, 0), Item(301, ItemUnlockType::Shop, 0), Item(302, ItemUnlockType::Event, 0),
        Item(303, ItemUnlockType::DailyLogin, 3), Item(304, static_cast<ItemUnlockType>(7), 0),
        Item(305, static_cast<ItemUnlockType>(0), 0)};
    // The two items given are 304 and 305, whose kinds 7 and 0 are made by casts. The second call
    // finds their entries and adds nothing, so repeating it is harmless.
    EXPECT_EQ(UnlockRules::GiveStartUnlockedItems(record, catalogue), 2);
    EXPECT_EQ(UnlockRules::GiveStartUnlockedItems(record, catalogue), 0);
    // Both scores of a new record are 0, so the sweeps grant just the items of count 0, numbers
    // 101 and 200. Items 102 and 201 would need a score above 10 and 100.
    UnlockRules::SweepScoreUnlocks(record, catalogue, ItemUnlockType::HighestScore, record.highScore);
    UnlockRules::SweepScoreUnlocks(record, catalogue, ItemUnlockType::TotalScore, record.totalScore);
    EXPECT_EQ(StatusOf(record, 304), ItemStatus::HasClaim);
    EXPECT_EQ(StatusOf(record, 305), ItemStatus::HasClaim);
    EXPECT_EQ(StatusOf(record, 101), ItemStatus::HasUsed);
    EXPECT_EQ(StatusOf(record, 200), ItemStatus::HasUsed);
    for (int untouched : {102, 201, 300, 301, 302, 303}) EXPECT_FALSE(StatusOf(record, untouched)) << untouched;
}

struct LoginCase {
    int lastDay;
    int countBefore;
    int today;
    int countAfter;
};

class LoginDay : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginDay, CountsEachChangeOfDayOfTheYearOnce) {
    const LoginCase& c = GetParam();
    PlayerData record;
    record.lastDayLogin = c.lastDay;
    record.dayLoginCount = c.countBefore;
    // Only the day of the year is compared, without the year. Any difference adds one, also when
    // the number falls, as from 365 to 1.
    UnlockRules::CountLoginDay(record, c.today);
    EXPECT_EQ(record.dayLoginCount, c.countAfter);
    EXPECT_EQ(record.lastDayLogin, c.today);
}

// The size of the step does not matter: from day 10 to day 30 the count goes from 4 to 5, not to
// 24. The stored day is updated in each case, including the one where the count is already at its
// limit.
INSTANTIATE_TEST_SUITE_P(Days, LoginDay,
                         ::testing::Values(LoginCase{0, -1, 200, 0},    // first start
                                           LoginCase{200, 0, 200, 0},   // same day again
                                           LoginCase{365, 4, 1, 5},     // 31 December to 1 January
                                           LoginCase{366, 4, 1, 5},     // leap-year end
                                           LoginCase{40, 4, 40, 4},     // a year later, same day: not new
                                           LoginCase{10, 2147483647, 11, 2147483647},  // stops at the top
                                           LoginCase{10, 4, 30, 5}));   // many days missed count once

TEST(UnlockRules, DailySkinDueBeforePastGold) {
    std::vector<ItemData> daily = {DailyGold(1, 100), DailyGold(2, 50), DailySkin(117, 3)};
    PlayerData record;
    record.dayLoginCount = 3;
    // The call does more than look: a due skin is entered in the collection right away as
    // HasUnlocked. That entry is what makes the next call skip it.
    const ItemData* due = UnlockRules::CheckDailyReward(record, daily);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->id, 117);
    ASSERT_EQ(StatusOf(record, 117), ItemStatus::HasUnlocked);
    EXPECT_EQ(record.FindCollection(117)->unlockType, ItemUnlockType::DailyLogin);
    // Skin owned, day 3: the gold of days 1 and 2 is past.
    EXPECT_EQ(UnlockRules::CheckDailyReward(record, daily), nullptr);
    EXPECT_EQ(record.collections.size(), 1u);
}

TEST(UnlockRules, DailyGoldOnlyOnItsExactDayAndOnce) {
    std::vector<ItemData> daily = {DailyGold(1, 100), DailyGold(2, 50), DailySkin(117, 3)};
    PlayerData record;
    record.dayLoginCount = 2;
    const ItemData* due = UnlockRules::CheckDailyReward(record, daily);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->day, 2);
    // A claimed amount of 50 matches the 50 of day 2, so that gold is no longer due. Against the
    // 100 of day 1 the same 50 does not count as claimed.
    record.curDailyCointClaim = 50;
    EXPECT_EQ(UnlockRules::CheckDailyReward(record, daily), nullptr);
    record.dayLoginCount = 1;
    record.curDailyCointClaim = 50;
    ASSERT_TRUE(UnlockRules::CheckDailyReward(record, daily));
    // Asking twice gives the same gold again, because unlike a skin it is not marked as taken by
    // the check. The caller has to record the claim in curDailyCointClaim.
    EXPECT_EQ(UnlockRules::CheckDailyReward(record, daily)->count, 100);
    // On count 0, the first start, no entry of the list has its day yet.
    record.dayLoginCount = 0;
    EXPECT_EQ(UnlockRules::CheckDailyReward(record, daily), nullptr);
}

TEST(UnlockRules, AnUnclaimedOlderSkinStaysDueAndOneEntryPerCheck) {
    std::vector<ItemData> daily = {DailySkin(117, 3), DailySkin(118, 7), DailyGold(8, 120)};
    PlayerData record;
    record.dayLoginCount = 9;
    // Both skins are past their day at count 9, and the later one, of day 7, comes first. Skin 117
    // waits for the next call, and the gold of day 8 has lapsed since gold is bound to its exact
    // day.
    EXPECT_EQ(UnlockRules::CheckDailyReward(record, daily)->id, 118);
    EXPECT_FALSE(StatusOf(record, 117));
    EXPECT_EQ(UnlockRules::CheckDailyReward(record, daily)->id, 117);
    EXPECT_EQ(UnlockRules::CheckDailyReward(record, daily), nullptr);
}

TEST(UnlockRules, TrackGameEventKeepsBestOrSum) {
    PlayerData record;
    // The sum counter stands first and the best-score counter second, so the checks also show that
    // a counter is found by its type and not by its position.
    record.playerEventDatas = {{EventType::TotalScore, 40}, {EventType::HighScore, 40}};
    UnlockRules::TrackGameEvent(record, EventType::HighScore, 30);
    // A lower score leaves the best at 40; the later 55 replaces it, while for the sum 40 + 30
    // gives 70.
    EXPECT_EQ(record.playerEventDatas[1].value, 40);
    UnlockRules::TrackGameEvent(record, EventType::HighScore, 55);
    EXPECT_EQ(record.playerEventDatas[1].value, 55);
    UnlockRules::TrackGameEvent(record, EventType::TotalScore, 30);
    EXPECT_EQ(record.playerEventDatas[0].value, 70);

    record.playerEventDatas[0].value = 2147483647 - 1;
    UnlockRules::TrackGameEvent(record, EventType::TotalScore, 30);
    EXPECT_EQ(record.playerEventDatas[0].value, 2147483647) << "a sum stops at the top";

    PlayerData noCounters;
    // Without a matching counter the score is dropped; tracking does not create one.
    UnlockRules::TrackGameEvent(noCounters, EventType::TotalScore, 30);
    EXPECT_TRUE(noCounters.playerEventDatas.empty());
}

TEST(UnlockRules, GetCurItemLevelOrderings) {
    // Item 5 has a count of 25 but the other score kind. At a high score of 21 it would be the
    // nearest goal if kinds were mixed.
    std::vector<ItemData> catalogue = {Item(1, ItemUnlockType::HighestScore, 50), Item(2, ItemUnlockType::HighestScore, 20),
                                       Item(3, ItemUnlockType::HighestScore, 20), Item(4, ItemUnlockType::HighestScore, 0),
                                       Item(5, ItemUnlockType::TotalScore, 25)};
    PlayerData record;
    // Score 0: the cheapest unowned one, even of count 0.
    EXPECT_EQ(UnlockRules::GetCurItemLevel(record, catalogue)->id, 4);
    record.collections.push_back(UnlockRules::EntryFor(catalogue[3], ItemStatus::HasUsed));
    // Equal counts: catalogue order.
    EXPECT_EQ(UnlockRules::GetCurItemLevel(record, catalogue)->id, 2);
    record.highScore = 20;
    // A score equal to the count has not passed it, the same strict comparison as in the sweep. At
    // 21 the items of count 20 fall away, though still not owned, and the goal moves to count 50.
    EXPECT_EQ(UnlockRules::GetCurItemLevel(record, catalogue)->id, 2);
    record.highScore = 21;
    EXPECT_EQ(UnlockRules::GetCurItemLevel(record, catalogue)->id, 1);
    record.highScore = 51;
    EXPECT_EQ(UnlockRules::GetCurItemLevel(record, catalogue), nullptr);
}

TEST(UnlockRules, EnoughGoldForTheNextPriceRow) {
    std::vector<ShopData> rows = {{300, 50}, {500, 60}};
    struct Case {
        int gold;
        int bought;
        bool expected;
    };
    // The number of purchases so far selects the row, so after one purchase the price is 500 and
    // no longer 300. A count past the last row or below zero has no price and gives false however
    // much gold there is.
    for (Case c : {Case{299, 0, false}, Case{300, 0, true}, Case{499, 1, false}, Case{500, 1, true},
                   Case{100000, 2, false}, Case{100000, -1, false}}) {
        PlayerData record;
        record.gold = c.gold;
        record.buyShopCount = c.bought;
        EXPECT_EQ(UnlockRules::HaveEnoughGoldToBuyShop(record, rows), c.expected) << c.gold << " " << c.bought;
    }
}
