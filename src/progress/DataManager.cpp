/*
 * Holds the player record, the game tables, the icon and sound lists and the season windows, and
 * keeps the record in the preferences. Instance creates the manager and runs LoadData, which reads
 * the record, then the tables, then the resources, and applies the start unlocks and the login day
 * last because they work on the loaded record and items. Score, reward and event methods change
 * playerData in memory through UnlockRules; Save writes it out, on pause, on quit or when called.
 * Optional callbacks tell the interface what to refresh.
 */
#include "progress/DataManager.h"

#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ResourceLocator.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/storage/Preferences.h"
#include "progress/Counter.h"
#include "progress/DataManagerTemplate.h"
#include "progress/GameTables.h"
#include "progress/UnlockRules.h"

namespace {

std::optional<std::filesystem::path>& ResourceRootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::optional<std::filesystem::path>& AudioDirectoryOverride() {
    static std::optional<std::filesystem::path> directory;
    return directory;
}

// Returns the first match or null. The pointer refers into files, so it stops being valid once
// that list is refilled.
const ResourceFile* FindByName(const std::vector<ResourceFile>& files, const std::string& name) {
    for (const ResourceFile& file : files) {
        if (file.name == name) return &file;
    }
    return nullptr;
}

}  // namespace

// The default ends the process. A replacement that returns lets Fail go on to return false, and
// LoadData then stops before the resources and unlocks.
std::function<void(const std::string&)> DataManager::onFatalDataError = [](const std::string&) {
    std::exit(EXIT_FAILURE);
};

DataManager::DataManager(DataManagerDef def) : def_(std::move(def)) {
    // Both season windows end by this new year: no season is on unless a setting moves them.
    engine::DateTime now = clock().Now();
    engine::DateTime newYear;
    newYear.year = now.year;
    // With the clock in 2025, Halloween runs from new year 2024 to new year 2025 and Christmas
    // from new year 2023 to new year 2024, so the present is past both.
    halloweenEndTime = clock().FromLocal(newYear);
    newYear.year = now.year - 1;
    halloweenStartTime = clock().FromLocal(newYear);
    christmasEndTime = halloweenStartTime;
    newYear.year = now.year - 2;
    christmasStartTime = clock().FromLocal(newYear);
}

DataManager& DataManager::Instance() {
    static engine::Ref<DataManager> instance;
    if (DataManager* manager = instance.Get()) return *manager;
    engine::GameObject* object = engine::GameObject::Create("DataManager");
    engine::DontDestroyOnLoad(object);
    DataManager* manager = object->AddComponent<DataManager>();
    // Stored before LoadData, so a fatal-error handler that calls Instance gets this manager
    // instead of creating a second one.
    instance.Reset(manager);
    manager->LoadData();
    return *manager;
}

void DataManager::SetResourceRoot(std::filesystem::path root) { ResourceRootOverride() = std::move(root); }

std::filesystem::path DataManager::ResourceRoot() {
    return ResourceRootOverride() ? *ResourceRootOverride() : engine::ResourceLocator::Root();
}

void DataManager::SetAudioDirectory(std::filesystem::path directory) {
    AudioDirectoryOverride() = std::move(directory);
}

std::filesystem::path DataManager::AudioDirectory() {
    return AudioDirectoryOverride() ? *AudioDirectoryOverride() : engine::ResourceLocator::Root() / "AudioClip";
}

// The clock given in the definition wins, then the current world's, then the system clock. The
// constructor already calls this, which works because def_ is set in the initializer list.
const engine::Clock& DataManager::clock() const {
    if (def_.clock) return *def_.clock;
    if (engine::World* world = engine::World::CurrentOrNull()) return world->clock();
    static engine::SystemClock systemClock;
    return systemClock;
}

engine::Preferences& DataManager::preferences() const {
    return def_.preferences ? *def_.preferences : engine::Preferences::Shared();
}

std::int64_t DataManager::Now() const { return clock().UnixSeconds(); }

std::filesystem::path DataManager::DataDirectory() const {
    return def_.dataDirectory.empty() ? ResourceRoot() / "data" : def_.dataDirectory;
}

bool DataManager::LoadData() {
    if (loaded_) return true;
    loaded_ = true;
    LoadRecord();
    if (!LoadTables()) return false;
    LoadResources();
    UnlockRules::GiveStartUnlockedItems(playerData, itemDatas);
    UnlockRules::CountLoginDay(playerData, clock().Now().dayOfYear);
    return true;
}

void DataManager::LoadRecord() {
    engine::Preferences& store = preferences();
    // Start from defaults, so that the early returns below leave a fresh record when the stored
    // one is missing or unreadable.
    playerData = PlayerData{};
    if (!store.HasKey(kPlayerDataKey)) return;
    std::string text = store.GetString(kPlayerDataKey);
    std::vector<std::string> issues;
    std::vector<std::string> clamps;
    std::optional<PlayerData> record = PlayerData::FromJsonText(text, &issues, &clamps);
    if (!record) {
        // Keep the unreadable text; the next save writes the new record beside it in one transaction.
        store.SetString(kUnreadablePlayerDataKey, text);
        engine::Log::Error(fmt::format("PlayerData is unreadable; starting a new record (old text kept under \"{}\")",
                                       kUnreadablePlayerDataKey));
        return;
    }
    if (!issues.empty()) {
        engine::Log::Warning(fmt::format("PlayerData: wrong-typed fields kept their defaults: {}",
                                         fmt::join(issues, ", ")));
    }
    if (!clamps.empty()) {
        engine::Log::Warning(fmt::format("PlayerData: counters out of range were clamped: {}", fmt::join(clamps, ", ")));
    }
    playerData = std::move(*record);
}

bool DataManager::Fail(const std::string& error) {
    engine::Log::Error(error);
    if (onFatalDataError) onFatalDataError(error);
    return false;
}

bool DataManager::LoadTables() {
    std::string error;
    DataManagerTemplate managerTemplate;
    if (!managerTemplate.Load(DataDirectory() / "DataManager.json", error)) return Fail(error);
    canShowRatePopup = managerTemplate.canShowRatePopup;
    canShowSharePopup = managerTemplate.canShowSharePopup;
    spaceChallengeData = std::move(managerTemplate.spaceChallengeData);
    crowChallengeData = std::move(managerTemplate.crowChallengeData);
    ghostChallengeData = std::move(managerTemplate.ghostChallengeData);
    spikeChallengeData = std::move(managerTemplate.spikeChallengeData);

    // The tables are read into a local and moved over only after the whole load has succeeded, so
    // a failure leaves these members as they were. The template's flags and challenge tables are
    // already in place by then.
    GameTables tables;
    if (!tables.Load(DataDirectory(), error)) return Fail(error);
    itemDatas = std::move(tables.itemDatas);
    shopDatas = std::move(tables.shopDatas);
    windRewardDatas = std::move(tables.windRewardDatas);
    halloweenEventData = std::move(tables.halloweenEventData);
    christmasEventData = std::move(tables.christmasEventData);
    dailyGiftDatas = std::move(tables.dailyGiftDatas);
    return true;
}

void DataManager::LoadResources() {
    std::filesystem::path icons =
        def_.iconDirectory.empty() ? ResourceRoot() / "assets" / "IconShop" : def_.iconDirectory;
    itemsImg = ListResourceFolder(icons, ".svg");
    if (itemsImg.empty()) engine::Log::Warning(fmt::format("No item icons in {}", icons.string()));

    std::filesystem::path audio = def_.audioDirectory.empty() ? AudioDirectory() : def_.audioDirectory;
    audioClips.clear();
    // Effects are WAV, the music loops Ogg Vorbis.
    for (const char* extension : {".wav", ".ogg"}) {
        for (ResourceFile& clip : ListResourceFolder(audio, extension)) audioClips.emplace(clip.name, std::move(clip));
    }
    if (audioClips.empty()) engine::Log::Warning(fmt::format("No sound clips in {}", audio.string()));
}

bool DataManager::Save() {
    engine::Log::Debug("Saving");
    engine::Preferences& store = preferences();
    store.SetString(kPlayerDataKey, playerData.ToJsonText());
    bool saved = store.Save();
    engine::Trace::Emit("save", {{"saved", saved}});
    return saved;
}

void DataManager::OnApplicationPause(bool paused) {
    // Resuming needs no save; pausing does, since a mobile system may end a paused app without a
    // quit call.
    if (paused) Save();
}

void DataManager::OnApplicationQuit() { Save(); }

void DataManager::SetGold(int value) {
    // GoldBefore takes the old amount before it is overwritten, and the event comes last, so
    // listeners can compare both values.
    GoldBefore = playerData.gold;
    playerData.gold = Counter::Add(value, 0);
    if (!onGoldChange.empty()) onGoldChange.Invoke();
}

// The sum is taken in 64 bits and held in range: 50 gold and -80 give 0, and 2147483000 plus 1000
// gives 2147483647. A price has to be checked beforehand, as a shortfall is not reported.
void DataManager::AddGold(std::int64_t amount) { SetGold(Counter::Add(playerData.gold, amount)); }

void DataManager::UpdateHighestScoreUnlockItem() {
    UnlockRules::SweepScoreUnlocks(playerData, itemDatas, ItemUnlockType::HighestScore, playerData.highScore);
    if (refreshCollectionDot) refreshCollectionDot();
}

void DataManager::UpdateTotalScoreUnlockItem() {
    UnlockRules::SweepScoreUnlocks(playerData, itemDatas, ItemUnlockType::TotalScore, playerData.totalScore);
    if (refreshCollectionDot) refreshCollectionDot();
}

void DataManager::UpdateDailyRewardItem() {
    const ItemData* due = UnlockRules::CheckDailyReward(playerData, dailyGiftDatas);
    // A null due means there is no gift to announce; the dot is refreshed in either case.
    if (due && showDailyUnlockPopup) showDailyUnlockPopup(*due);
    if (refreshDailyDot) refreshDailyDot();
}

bool DataManager::CheckHaveEnoughGoldToBuyShop() const {
    return UnlockRules::HaveEnoughGoldToBuyShop(playerData, shopDatas);
}

void DataManager::TrackGameEvent(EventType eventType, int value) {
    UnlockRules::TrackGameEvent(playerData, eventType, value);
}

const ResourceFile* DataManager::GetCurrentSkin() const { return FindByName(itemsImg, playerData.PLAYER_SKIN); }

// Index 3 looks for the icon named "cat_3"; the result is null when there is none.
const ResourceFile* DataManager::GetSkinByIndex(int index) const {
    return FindByName(itemsImg, fmt::format("cat_{0}", index));
}

const ItemData* DataManager::GetCurItemLevel() const { return UnlockRules::GetCurItemLevel(playerData, itemDatas); }

const ResourceFile* DataManager::GetIcon(const std::string& name) const { return FindByName(itemsImg, name); }

const ResourceFile* DataManager::GetAudioClip(const std::string& name) const {
    auto it = audioClips.find(name);
    return it == audioClips.end() ? nullptr : &it->second;
}

const WindRewardData* DataManager::GetWindRewardData(int level) const {
    // Has to come first: with no rows, size() - 1 would wrap around to a huge index.
    if (windRewardDatas.empty()) return nullptr;
    if (level < 0) level = 0;
    // Levels past the end reuse the last row: with 5 rows, level 9 gives min(9, 4), row 4.
    std::size_t row = std::min(static_cast<std::size_t>(level), windRewardDatas.size() - 1);
    return &windRewardDatas[row];
}

const std::vector<ChallengeData>& DataManager::GetChallengeTable(int challengeType) const {
    switch (challengeType) {
        case 1: return spaceChallengeData;
        case 2: return crowChallengeData;
        case 3: return ghostChallengeData;
        // Every value other than 1, 2 and 3 lands here, 0 and negatives included.
        default: return spikeChallengeData;
    }
}

bool DataManager::IsHalloweenActive() const {
    std::int64_t now = Now();
    // Both ends are excluded: with a window from 100 to 200, 101 to 199 are active, 100 and 200
    // are not.
    return halloweenStartTime < now && now < halloweenEndTime;
}

bool DataManager::IsChristmasActive() const {
    std::int64_t now = Now();
    return christmasStartTime < now && now < christmasEndTime;
}

// Takes Unix seconds, the unit Now returns, and replaces the windows set by the constructor. The
// order is not checked: a start at or after its end leaves that season off.
void DataManager::SetSeasonWindows(std::int64_t halloweenStart, std::int64_t halloweenEnd,
                                   std::int64_t christmasStart, std::int64_t christmasEnd) {
    halloweenStartTime = halloweenStart;
    halloweenEndTime = halloweenEnd;
    christmasStartTime = christmasStart;
    christmasEndTime = christmasEnd;
}
