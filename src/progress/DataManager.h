#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "progress/ChallengeData.h"
#include "progress/EventData.h"
#include "progress/ItemData.h"
#include "progress/OnGoldChange.h"
#include "progress/PlayerData.h"
#include "progress/ResourceFolder.h"
#include "progress/ShopData.h"
#include "progress/WindRewardData.h"

namespace engine {
class Clock;
class Preferences;
}  // namespace engine

// Where a data manager keeps and finds things. Empty paths and null pointers take the defaults.
struct DataManagerDef {
    engine::Preferences* preferences = nullptr;  // null: engine::Preferences::Shared()
    const engine::Clock* clock = nullptr;        // null: the current world's clock (the system's without a world)
    std::filesystem::path dataDirectory;         // the JSON tables; empty: <resource root>/data
    std::filesystem::path iconDirectory;         // item icons; empty: <resource root>/assets/IconShop
    std::filesystem::path audioDirectory;        // sound clips; empty: DataManager::AudioDirectory()
};

// The process-wide keeper of the player record, the game tables, gold and the unlock sweeps.
// Created on first use of Instance; it survives scene loads and saves on pause and quit.
class DataManager : public engine::Component {
public:
    DataManager() : DataManager(DataManagerDef{}) {}
    explicit DataManager(DataManagerDef def);

    // The one data manager; the first call creates it (object "DataManager", kept across scene loads) and loads.
    static DataManager& Instance();

    // Folder holding data/ and assets/ (default: the game's resource folder, see engine::ResourceLocator);
    // the sound clip folder (default: its AudioClip/).
    static void SetResourceRoot(std::filesystem::path root);
    static std::filesystem::path ResourceRoot();
    static void SetAudioDirectory(std::filesystem::path directory);
    static std::filesystem::path AudioDirectory();
    // Called after the error line when a table is missing or unreadable; the default exits the game.
    static std::function<void(const std::string& error)> onFatalDataError;

    // Loads the record, the template, the tables, the icons and clips, then counts a new login day.
    // False when a table could not be read (after onFatalDataError returned).
    bool LoadData();
    // Logs "Saving" and writes the record to the preferences store at once.
    bool Save();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Gold: every set stores the old balance in GoldBefore and notifies, even when unchanged.
    int Gold() const { return playerData.gold; }
    void SetGold(int value);  // a negative value is stored as 0
    // Gold + amount, held within 0 .. 2^31 - 1; notifies like SetGold.
    void AddGold(std::int64_t amount);
    int CurLevel() const { return playerData.level; }
    void SetCurLevel(int value) { playerData.level = value; }

    // Unlock sweeps and checks.
    void UpdateHighestScoreUnlockItem();
    void UpdateTotalScoreUnlockItem();
    void UpdateDailyRewardItem();
    bool CheckHaveEnoughGoldToBuyShop() const;
    void TrackGameEvent(EventType eventType, int value);

    // Lookups; null when nothing matches.
    const ResourceFile* GetCurrentSkin() const;
    const ResourceFile* GetSkinByIndex(int index) const;
    const ItemData* GetCurItemLevel() const;
    const ResourceFile* GetIcon(const std::string& name) const;
    const ResourceFile* GetAudioClip(const std::string& name) const;
    // The win gold row for a level (the last row beyond the table), or null for an empty table.
    const WindRewardData* GetWindRewardData(int level) const;
    // The scripts of a challenge kind: 1 space, 2 crow, 3 ghost, any other spike.
    const std::vector<ChallengeData>& GetChallengeTable(int challengeType) const;

    // Seasons: active strictly between start and end.
    bool IsHalloweenActive() const;
    bool IsChristmasActive() const;
    void SetSeasonWindows(std::int64_t halloweenStart, std::int64_t halloweenEnd, std::int64_t christmasStart,
                          std::int64_t christmasEnd);
    std::int64_t Now() const;
    const engine::Clock& clock() const;
    engine::Preferences& preferences() const;

    // Hooks of later screens; each is skipped while unset.
    std::function<void()> refreshCollectionDot;                    // the collection button's dot
    std::function<void()> refreshDailyDot;                         // the daily button's dot
    std::function<void(const ItemData& entry)> showDailyUnlockPopup;  // a daily reward became due

    PlayerData playerData;
    OnGoldChange onGoldChange;
    int GoldBefore = 0;
    bool canShowRatePopup = false;   // not stored: set by a run reaching the high-score line
    bool canShowSharePopup = false;  // not stored

    std::vector<ItemData> itemDatas;
    std::vector<ShopData> shopDatas;
    std::vector<WindRewardData> windRewardDatas;
    std::vector<HalloweenEventData> halloweenEventData;
    std::vector<ChristmasEventData> christmasEventData;
    std::vector<ItemData> dailyGiftDatas;
    std::vector<ResourceFile> itemsImg;
    std::map<std::string, ResourceFile> audioClips;

    std::vector<ChallengeData> spaceChallengeData;
    std::vector<ChallengeData> crowChallengeData;
    std::vector<ChallengeData> ghostChallengeData;
    std::vector<ChallengeData> spikeChallengeData;

    // Local midnights (unix seconds). The defaults lie wholly in the past.
    std::int64_t halloweenStartTime = 0;
    std::int64_t halloweenEndTime = 0;
    std::int64_t christmasStartTime = 0;
    std::int64_t christmasEndTime = 0;

    static constexpr const char* kPlayerDataKey = "PlayerData";
    static constexpr const char* kUnreadablePlayerDataKey = "PlayerData.unreadable";

private:
    void LoadRecord();
    bool LoadTables();
    void LoadResources();
    bool Fail(const std::string& error);
    std::filesystem::path DataDirectory() const;

    DataManagerDef def_;
    bool loaded_ = false;
};
