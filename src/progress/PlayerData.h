#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/EventData.h"
#include "progress/ItemData.h"

class FieldReader;

// One entry of the player's collection: a skin that has been unlocked in some way.
struct SaveDataItem {
    enum class ItemStatus {
        Locked = 0,
        HasUnlocked = 1,  // earned, not yet claimed
        HasClaim = 2,     // owned, not equipped since it was obtained
        HasUsed = 3,      // owned and equipped at least once
    };

    int id = 0;               // catalogue item id
    std::string name;         // catalogue name (skin and icon name)
    std::string displayName;
    ItemStatus status = ItemStatus::Locked;
    ItemType type{};
    ItemUnlockType unlockType{};

    void Read(const FieldReader& reader);
    nlohmann::ordered_json ToJson() const;
};

// One leaderboard entry; a new one has no strings and zero numbers.
struct RankingUser {
    std::optional<std::string> uid;
    std::optional<std::string> displayName;
    int avatarId = 0;
    int score = 0;
    int rank = 0;
    std::optional<std::string> country;

    void Read(const FieldReader& reader);
    nlohmann::ordered_json ToJson() const;
};

// The whole progress of the player, stored as one JSON text under "PlayerData".
// The field order is the stored key order.
struct PlayerData {
    int gold = 0;                          // read and written through DataManager::Gold
    int level = 0;                         // DataManager::CurLevel; every challenge win adds one
    std::string nickname = "Quelpa Cat";
    bool vibrations = true;
    std::vector<SaveDataItem> collections;  // one entry per unlocked skin
    int dayLoginCount = -1;                // counted login days; 0 after the first start
    int lastDayLogin = 0;                  // day of the year (1..366) of the last counted day
    int buyShopCount = 0;                  // store purchases: index of the next price row
    std::int64_t timeCdWatchAds = 0;       // unix seconds: store ad reward cool-down start
    std::string PLAYER_SKIN = "cat_1";     // equipped cat skin
    std::string TOFU_SKIN = "tofu_0";      // equipped block skin
    std::string ENERMY_ACC = "default";    // stored, unused
    std::string ENERMY_HEAD = "boss_1";    // stored, unused
    bool sound = true;
    bool music = true;
    int curLevelSkin = 0;                  // level of the last level skin granted
    bool isFirstTimeOpenGift = true;       // the first reward claim needs no ad
    bool hasRated = false;
    std::int64_t timeCdEvent = 0;          // stored, unused
    std::vector<EventData> eventList;      // stored, unused
    std::vector<HalloweenEventData> halloweenEventList;
    std::vector<PlayerEventData> playerEventDatas;  // one counter per mission kind
    std::vector<int> eventIdHasClaim;
    bool currentlyClassicMode = true;      // false: gravity mode
    bool preShielded = false;
    bool preRocketed = false;
    int highScore = 0;                     // classic best
    int totalScore = 0;                    // classic total
    int gravityHighScore = 0;
    int gravityTotalScore = 0;
    int unlockedSpaceLevel = 1;
    int unlockedCrowLevel = 1;
    int unlockedGhostLevel = 1;
    int unlockedTogeLevel = 1;
    int playedGames = 0;                   // rounds started
    int curDailyCointClaim = 0;            // amount of the last daily gold claimed
    RankingUser ranking;                   // the player's own leaderboard entry
    std::vector<RankingUser> leaderboard;  // cached leaderboard
    double rankingFetchTime = 0;           // unix seconds of the last leaderboard fetch
    std::vector<ChristmasEventData> christmasEventList;
    std::string eventSeason;               // the season the progress and claims belong to: halloween, christmas or empty
    std::int64_t eventSeasonEnd = 0;       // unix seconds: when that season ends

    // Present keys overwrite the defaults; unknown keys are ignored.
    void Read(const FieldReader& reader);
    nlohmann::ordered_json ToJson() const;
    // Compact JSON, keys in field order.
    std::string ToJsonText() const;

    // The record in text, or none when the text is not a JSON object (garbage, null, a list).
    // Fields of the wrong type keep their defaults and are listed in issues. Counters are held within
    // 0 .. 2^31 - 1 (dayLoginCount from -1, its never-counted mark); each one moved is listed in clamps.
    static std::optional<PlayerData> FromJsonText(const std::string& text, std::vector<std::string>* issues = nullptr,
                                                  std::vector<std::string>* clamps = nullptr);

    // The collection entry with this id, or null.
    SaveDataItem* FindCollection(int id);
    const SaveDataItem* FindCollection(int id) const;
    bool HasCollection(int id) const { return FindCollection(id) != nullptr; }
    // The unlocked level of a challenge kind: 1 space, 2 crow, 3 ghost, any other spike.
    int UnlockedChallengeLevel(int challengeType) const;
    // Opens the kind's levels up to level (never closes one).
    void UnlockChallengeLevel(int challengeType, int level);
};
