#pragma once
#include <vector>

#include "progress/EventData.h"
#include "progress/ItemData.h"
#include "progress/PlayerData.h"
#include "progress/ShopData.h"

// The unlock rules and checks over the player record, free of the engine.
class UnlockRules {
public:
    // A collection entry for a catalogue item.
    static SaveDataItem EntryFor(const ItemData& item, SaveDataItem::ItemStatus status);

    // Items whose unlock kind is none of the six known kinds start owned (HasClaim). Returns how many were added.
    static int GiveStartUnlockedItems(PlayerData& record, const std::vector<ItemData>& catalogue);

    // Score sweep: items of kind whose count is below progress become HasUnlocked; items of count 0
    // become HasUsed while progress is still 0. Returns how many entries were added.
    static int SweepScoreUnlocks(PlayerData& record, const std::vector<ItemData>& catalogue, ItemUnlockType kind,
                                 int progress);

    // Counts a login day when today (day of the year) differs from the last counted one.
    static bool CountLoginDay(PlayerData& record, int today);

    // The daily reward due now, or null. A due skin is added to the collection as HasUnlocked.
    // At most one entry results per check.
    static const ItemData* CheckDailyReward(PlayerData& record, const std::vector<ItemData>& dailyGifts);

    // Adds a round's result to the mission counter of that kind (the best for HighScore, the sum otherwise).
    static void TrackGameEvent(PlayerData& record, EventType eventType, int value);

    // The unowned HighestScore item with the lowest count at or above the best score (catalogue order on ties).
    static const ItemData* GetCurItemLevel(const PlayerData& record, const std::vector<ItemData>& catalogue);

    // Gold covers the price row of the next purchase. False when the store has run out of rows.
    static bool HaveEnoughGoldToBuyShop(const PlayerData& record, const std::vector<ShopData>& shopDatas);
};
