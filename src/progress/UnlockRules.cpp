/*
 * Decides which skins, daily rewards and mission counts a player record gains, using just the
 * record and the lists passed in. The functions that append entries check HasCollection first, so
 * they add no second entry for an id. CountLoginDay has to run before CheckDailyReward for a new
 * day to count. Returned item pointers point into the caller's list and last no longer than it.
 */
#include "progress/UnlockRules.h"

#include <algorithm>

#include "progress/Counter.h"

using ItemStatus = SaveDataItem::ItemStatus;

namespace {
constexpr int kDailyGoldId = 1;
}

SaveDataItem UnlockRules::EntryFor(const ItemData& item, ItemStatus status) {
    SaveDataItem entry;
    entry.id = item.id;
    entry.name = item.name;
    entry.displayName = item.displayname;
    entry.status = status;
    entry.type = item.type;
    entry.unlockType = item.unlocktype;
    return entry;
}

int UnlockRules::GiveStartUnlockedItems(PlayerData& record, const std::vector<ItemData>& catalogue) {
    int added = 0;
    for (const ItemData& item : catalogue) {
        if (IsKnownUnlockType(item.unlocktype) || record.HasCollection(item.id)) continue;
        record.collections.push_back(EntryFor(item, ItemStatus::HasClaim));
        ++added;
    }
    return added;
}

int UnlockRules::SweepScoreUnlocks(PlayerData& record, const std::vector<ItemData>& catalogue, ItemUnlockType kind,
                                   int progress) {
    int added = 0;
    for (const ItemData& item : catalogue) {
        if (item.unlocktype != kind) continue;
        ItemStatus status;
        // Strictly below: at progress 100 an item of count 99 unlocks and one of count 100 stays
        // locked. An item of count 0 gets past this test while progress is 0.
        if (item.count < progress) {
            status = ItemStatus::HasUnlocked;
        } else if (item.count == 0) {
            status = ItemStatus::HasUsed;
        } else {
            continue;
        }
        if (record.HasCollection(item.id)) continue;
        record.collections.push_back(EntryFor(item, status));
        ++added;
    }
    return added;
}

bool UnlockRules::CountLoginDay(PlayerData& record, int today) {
    // Testing for a difference, not for a later day, lets the step from 365 to 1 at New Year
    // count.
    if (record.lastDayLogin == today) return false;
    record.lastDayLogin = today;
    // A fresh record holds -1, so its first counted day gives 0 and the second gives 1.
    record.dayLoginCount = Counter::Add(record.dayLoginCount, 1, -1);
    return true;
}

const ItemData* UnlockRules::CheckDailyReward(PlayerData& record, const std::vector<ItemData>& dailyGifts) {
    std::vector<const ItemData*> byDay;
    byDay.reserve(dailyGifts.size());
    for (const ItemData& entry : dailyGifts) byDay.push_back(&entry);
    // Latest day first: at login count 5 a day 7 gift is passed over, then day 5 is tried before
    // older unowned skins.
    std::stable_sort(byDay.begin(), byDay.end(), [](const ItemData* a, const ItemData* b) { return a->day > b->day; });

    for (const ItemData* entry : byDay) {
        if (record.dayLoginCount < entry->day) continue;
        // A skin is recorded at once, so the next check moves on to another gift. Gold leaves the
        // record untouched and stays due that day until curDailyCointClaim equals its count.
        if (entry->id != kDailyGoldId) {
            if (record.HasCollection(entry->id)) continue;
            SaveDataItem unlocked = EntryFor(*entry, ItemStatus::HasUnlocked);
            unlocked.unlockType = ItemUnlockType::DailyLogin;
            record.collections.push_back(unlocked);
            return entry;
        }
        // Daily gold is due on its exact day only, once.
        if (record.dayLoginCount == entry->day && record.curDailyCointClaim != entry->count) return entry;
    }
    return nullptr;
}

void UnlockRules::TrackGameEvent(PlayerData& record, EventType eventType, int value) {
    // The first counter of the kind takes the value; without one the event is dropped.
    for (PlayerEventData& counter : record.playerEventDatas) {
        if (counter.type != eventType) continue;
        if (eventType == EventType::HighScore) {
            counter.value = std::max(counter.value, value);
        } else {
            counter.value = Counter::Add(counter.value, value);
        }
        return;
    }
}

const ItemData* UnlockRules::GetCurItemLevel(const PlayerData& record, const std::vector<ItemData>& catalogue) {
    std::vector<const ItemData*> candidates;
    for (const ItemData& item : catalogue) {
        if (item.unlocktype == ItemUnlockType::HighestScore && !record.HasCollection(item.id)) {
            candidates.push_back(&item);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ItemData* a, const ItemData* b) { return a->count < b->count; });
    for (const ItemData* item : candidates) {
        // Complements the strict test in SweepScoreUnlocks: with counts 50, 100 and 200 and a best
        // of 100, the item of 100 is still the goal.
        if (item->count >= record.highScore) return item;
    }
    return nullptr;
}

bool UnlockRules::HaveEnoughGoldToBuyShop(const PlayerData& record, const std::vector<ShopData>& shopDatas) {
    // Also guards the index below: three rows serve purchase counts 0 to 2.
    if (record.buyShopCount < 0 || record.buyShopCount >= static_cast<int>(shopDatas.size())) return false;
    return record.gold >= shopDatas[static_cast<std::size_t>(record.buyShopCount)].price;
}
