// The stored player record ("PlayerData") and the unlock sweep over it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "progress/Counter.h"
#include "progress/PlayerData.h"
#include "progress/UnlockRules.h"

namespace {

// Builds eight skins whose unlock kinds alternate: even indexes unlock by total score at 0, 100,
// 200 and 300, odd ones by highest score at 50, 150, 250 and Counter::kMax. Index 0 thus has a
// threshold of zero and index 7 the largest one.
std::vector<ItemData> Catalogue() {
    std::vector<ItemData> items;
    for (int i = 0; i < 8; ++i) {
        ItemData item;
        item.id = 100 + i;
        item.name = "cat_" + std::to_string(i);
        item.type = ItemType::PlayerSkin;
        item.unlocktype = i % 2 ? ItemUnlockType::HighestScore : ItemUnlockType::TotalScore;
        item.count = i == 7 ? Counter::kMax : i * 50;
        item.day = i;
        items.push_back(item);
    }
    items[1].id = 1;  // the daily gold id
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> issues;
    std::vector<std::string> clamps;
    std::optional<PlayerData> record = PlayerData::FromJsonText(text, &issues, &clamps);
    if (!record) return 0;
    // Every counter read lies in range, and what is written reads back the same.
    if (record->gold < 0 || record->totalScore < 0 || record->playedGames < 0 || record->dayLoginCount < -1) __builtin_trap();
    std::string saved = record->ToJsonText();
    std::optional<PlayerData> again = PlayerData::FromJsonText(saved);
    // The comparison is between the first and second saved texts, not with the input, because
    // reading may already have clamped or dropped values from that.
    if (!again || again->ToJsonText() != saved) __builtin_trap();

    // Built once per process and const, so every input meets the same items.
    static const std::vector<ItemData> catalogue = Catalogue();
    UnlockRules::GiveStartUnlockedItems(*record, catalogue);
    UnlockRules::SweepScoreUnlocks(*record, catalogue, ItemUnlockType::HighestScore, record->highScore);
    UnlockRules::SweepScoreUnlocks(*record, catalogue, ItemUnlockType::TotalScore, record->totalScore);
    // The day stays within 1 to 366: a size of 365 gives 366, and a size of 366 wraps to 1.
    UnlockRules::CountLoginDay(*record, 1 + static_cast<int>(size % 366));
    UnlockRules::CheckDailyReward(*record, catalogue);
    UnlockRules::TrackGameEvent(*record, EventType::TotalScore, Counter::kMax);
    UnlockRules::TrackGameEvent(*record, EventType::HighScore, static_cast<int>(size));
    UnlockRules::GetCurItemLevel(*record, catalogue);
    std::vector<ShopData> shop(2);
    UnlockRules::HaveEnoughGoldToBuyShop(*record, shop);
    // Saves once more, now with whatever the unlock calls changed; the text is dropped, as only
    // completing matters here.
    record->ToJsonText();
    return 0;
}
