/*
 * Drives DataManager against a real preferences file in a scratch folder, the shipped tables and a
 * clock that moves only when told. Each fixture test builds a manager from Def, calls LoadData,
 * changes the record and checks memory, the log or the reopened store. The store must be open
 * before Def is called, because Def hands out raw pointers to it and to the clock. The last test
 * uses the shared instance and the shared preferences, and so has to redirect and restore
 * process-wide state itself.
 */
#include "support/TempFolder.h"
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/storage/Preferences.h"
#include "progress/DataManager.h"

namespace fs = std::filesystem;
using ItemStatus = SaveDataItem::ItemStatus;

namespace {

engine::DateTime Date(int year, int month, int day, int hour = 10) {
    engine::DateTime date;
    date.year = year;
    date.month = month;
    date.day = day;
    date.hour = hour;
    return date;
}

// Collects log lines of one level while alive.
class LogCapture {
public:
    explicit LogCapture(engine::LogLevel level) {
        // The listener keeps a pointer to this object, so a capture must stay where it was built
        // and not be copied.
        id_ = engine::Log::AddListener([this, level](engine::LogLevel at, const std::string& line) {
            if (at == level) lines.push_back(line);
        });
    }
    // The destructor body runs before members are destroyed, so no line can arrive after the
    // vector is gone.
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    std::vector<std::string> lines;

private:
    int id_;
};

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = TestTempPath("tofu_data");
        fs::remove_all(directory);
        fs::create_directories(directory / "icons");
        // The gaps in the numbering matter: the lookup test expects cat_3 to be absent.
        for (const char* name : {"cat_0", "cat_1", "cat_7", "tofu_0"}) std::ofstream(directory / "icons" / (std::string(name) + ".svg")) << "<svg/>";
        fs::create_directories(directory / "audio");
        std::ofstream(directory / "audio" / "10_ButtonTap.wav") << "RIFF";
        clock = engine::FixedClock::AtLocal(Date(2026, 12, 23));
        OpenStore();
        fatalErrors.clear();
        // The handler is static and captures this fixture. It records the error instead of ending
        // the process, which lets a test look at what LoadData returns. TearDown must replace it
        // before the fixture dies.
        DataManager::onFatalDataError = [this](const std::string& error) { fatalErrors.push_back(error); };
    }
    void TearDown() override {
        // Closes the database before its folder is deleted.
        store.reset();
        DataManager::onFatalDataError = [](const std::string&) { std::exit(EXIT_FAILURE); };
        fs::remove_all(directory);
    }

    void OpenStore() {
        // Closes the old store before the same file is opened again. Assignment alone would build
        // the new one while the old one was still open.
        store.reset();
        store = std::make_unique<engine::Preferences>(directory / "preferences.sqlite");
    }

    // The fixture keeps ownership of the store and the clock. A manager made from this must not
    // load or save once OpenStore has replaced the store or the clock has been reassigned.
    DataManagerDef Def(fs::path data = TOFU_SOURCE_DIR "/data") {
        DataManagerDef def;
        def.preferences = store.get();
        def.clock = clock.get();
        def.dataDirectory = std::move(data);
        def.iconDirectory = directory / "icons";
        def.audioDirectory = directory / "audio";
        return def;
    }

    fs::path directory;
    std::unique_ptr<engine::FixedClock> clock;
    std::unique_ptr<engine::Preferences> store;
    std::vector<std::string> fatalErrors;
};

}  // namespace

TEST_F(DataManagerTest, FirstStartMakesANewRecordCountedForToday) {
    DataManager manager(Def());
    ASSERT_TRUE(manager.LoadData());
    EXPECT_EQ(manager.playerData.dayLoginCount, 0);
    // Day of the year: January to November of 2026 have 334 days, and 334 + 23 = 357.
    EXPECT_EQ(manager.playerData.lastDayLogin, 357);  // 23 December 2026
    EXPECT_EQ(manager.Gold(), 0);
    EXPECT_EQ(manager.playerData.PLAYER_SKIN, "cat_1");
    EXPECT_FALSE(manager.canShowRatePopup);
    EXPECT_FALSE(manager.canShowSharePopup);
    EXPECT_EQ(manager.spaceChallengeData.size(), 12u);
    // Every catalogue item is of a known kind, so nothing is owned before the first sweep.
    EXPECT_TRUE(manager.playerData.collections.empty());
    // All scores are zero, so only score items with a count of 0 qualify. The catalogue has two of
    // them, and both are equipped at once, not merely unlocked.
    manager.UpdateHighestScoreUnlockItem();
    manager.UpdateTotalScoreUnlockItem();
    ASSERT_EQ(manager.playerData.collections.size(), 2u);
    EXPECT_EQ(manager.playerData.collections[0].name, "cat_1");
    EXPECT_EQ(manager.playerData.collections[0].status, ItemStatus::HasUsed);
    EXPECT_EQ(manager.playerData.collections[1].name, "tofu_0");
    EXPECT_EQ(manager.playerData.collections[1].status, ItemStatus::HasUsed);
}

TEST_F(DataManagerTest, QuittingAndRestartingKeepsProgress) {
    {
        // This manager lives in its own block so that it is gone before OpenStore closes the store
        // it points to.
        DataManager manager(Def());
        manager.LoadData();
        manager.SetGold(250);
        manager.playerData.highScore = 64;
        manager.playerData.PLAYER_SKIN = "cat_7";
        // The sweep runs with a best score of 64, and its unlocks go into the record that the quit
        // saves.
        manager.UpdateHighestScoreUnlockItem();
        LogCapture detail(engine::LogLevel::Debug);  // a save is detail, printed with --verbose
        manager.OnApplicationQuit();
        EXPECT_EQ(detail.lines, std::vector<std::string>{"Saving"});
    }
    OpenStore();
    // 86400 seconds lead to 10:00 on 24 December, so the second load sees day 358 and counts one
    // more login.
    clock->Advance(24 * 3600);
    DataManager manager(Def());
    manager.LoadData();
    EXPECT_EQ(manager.Gold(), 250);
    EXPECT_EQ(manager.playerData.highScore, 64);
    EXPECT_EQ(manager.playerData.PLAYER_SKIN, "cat_7");
    EXPECT_EQ(manager.playerData.dayLoginCount, 1);
    EXPECT_EQ(manager.playerData.lastDayLogin, 358);
    // 64 reaches the 50 needed for id 104 but not the 75 for id 105. Unlike the free defaults, an
    // earned skin is unlocked without being equipped.
    const SaveDataItem* cat4 = manager.playerData.FindCollection(104);  // best score 50
    ASSERT_TRUE(cat4);
    EXPECT_EQ(cat4->status, ItemStatus::HasUnlocked);
    EXPECT_FALSE(manager.playerData.FindCollection(105));  // best score 75
}

TEST_F(DataManagerTest, PauseSavesResumeDoesNot) {
    DataManager manager(Def());
    manager.LoadData();
    manager.SetGold(9);
    manager.OnApplicationPause(false);
    // A second Preferences on the same file shows what has been written to disk, not what the
    // manager or its store holds in memory.
    EXPECT_FALSE(engine::Preferences(directory / "preferences.sqlite").HasKey("PlayerData"));
    manager.OnApplicationPause(true);
    EXPECT_TRUE(engine::Preferences(directory / "preferences.sqlite").HasKey("PlayerData"));
}

TEST_F(DataManagerTest, UnreadableRecordStartsFreshAndKeepsTheOldText) {
    // The first text is valid JSON but no object, the second is cut off, and the third is an
    // array. Each pass also expects its text to replace the one kept by the pass before.
    for (const std::string bad : {"null", "{\"gold\":12", "[1,2]"}) {
        store->SetString("PlayerData", bad);
        store->Save();
        LogCapture errors(engine::LogLevel::Error);
        DataManager manager(Def());
        manager.LoadData();
        EXPECT_EQ(manager.playerData.gold, 0) << bad;
        EXPECT_EQ(manager.playerData.dayLoginCount, 0) << bad;
        EXPECT_EQ(store->GetString(DataManager::kUnreadablePlayerDataKey), bad);
        EXPECT_EQ(errors.lines.size(), 1u) << bad;
        manager.Save();
        // Reopening proves that the kept text is in the file and that saving the fresh record did
        // not overwrite it.
        OpenStore();
        EXPECT_EQ(store->GetString(DataManager::kUnreadablePlayerDataKey), bad);
        EXPECT_TRUE(PlayerData::FromJsonText(store->GetString("PlayerData")));
    }
}

TEST_F(DataManagerTest, AMissingTableIsFatalAndNamed) {
    fs::path data = directory / "data";
    // Without options, copy takes the files directly in the folder but does not descend. Tables in
    // subfolders would need the recursive option.
    fs::copy(TOFU_SOURCE_DIR "/data", data);
    fs::remove(data / "WinRewardData.json");
    LogCapture errors(engine::LogLevel::Error);
    DataManager manager(Def(data));
    EXPECT_FALSE(manager.LoadData());
    ASSERT_EQ(fatalErrors.size(), 1u);
    EXPECT_NE(fatalErrors[0].find("WinRewardData.json"), std::string::npos) << fatalErrors[0];
    // The log and the handler must get the same text, once each.
    EXPECT_EQ(errors.lines, fatalErrors);
}

TEST_F(DataManagerTest, GoldNotifiesOnEverySetInOrder) {
    DataManager manager(Def());
    manager.LoadData();
    std::vector<std::string> calls;
    int first = manager.onGoldChange.Add([&] { calls.push_back("first"); });
    // GoldBefore is already updated when listeners run. Setting 40 twice gives 0 and then 40,
    // which also shows that an unchanged amount still notifies.
    manager.onGoldChange.Add([&] { calls.push_back("second:" + std::to_string(manager.GoldBefore)); });
    manager.SetGold(40);
    manager.SetGold(40);
    EXPECT_EQ(manager.GoldBefore, 40);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second:0", "first", "second:40"}));
    manager.onGoldChange.Remove(first);
    calls.clear();
    // The amount is clamped to 0 and the remaining listener sees the earlier 40. The removed one
    // stays silent.
    manager.SetGold(-5);  // gold is never negative
    EXPECT_EQ(manager.Gold(), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"second:40"});
}

TEST_F(DataManagerTest, GoldAdditionsStopAtTheTopAndAtZero) {
    DataManager manager(Def());
    manager.LoadData();
    int notified = 0;
    manager.onGoldChange.Add([&] { ++notified; });
    manager.SetGold(2147483647 - 10);
    // Ten below the largest int, adding 25 would overflow by 15, so the sum stops at the top.
    manager.AddGold(25);
    EXPECT_EQ(manager.Gold(), 2147483647);
    EXPECT_EQ(manager.GoldBefore, 2147483647 - 10);
    manager.AddGold(2147483647);
    EXPECT_EQ(manager.Gold(), 2147483647);
    // The amount does not fit a 32-bit int, so AddGold has to add in a wider type. The sum is
    // -852516353 and ends at 0.
    manager.AddGold(-3000000000LL);
    EXPECT_EQ(manager.Gold(), 0);
    // One SetGold and three AddGold calls: the addition that left gold at the top notified as
    // well.
    EXPECT_EQ(notified, 4);
}

TEST_F(DataManagerTest, NegativeStoredGoldReadsAsZeroWithOneLogLine) {
    // Both numbers are out of range and are pulled to the nearest limit, 0 and the largest int.
    // The sound field beside them must survive, and the whole load may write only one warning.
    store->SetString("PlayerData", R"({"gold":-1e9,"totalScore":1e300,"playedGames":4})");
    store->Save();
    LogCapture warnings(engine::LogLevel::Warning);
    DataManager manager(Def());
    manager.LoadData();
    EXPECT_EQ(manager.Gold(), 0);
    EXPECT_EQ(manager.playerData.totalScore, 2147483647);
    EXPECT_EQ(manager.playerData.playedGames, 4);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("gold -1000000000.0 -> 0"), std::string::npos) << warnings.lines[0];
}

TEST_F(DataManagerTest, HooksAreCalledWhenSetAndSkippedWhenNot) {
    DataManager manager(Def());
    manager.LoadData();
    manager.playerData.dayLoginCount = 3;
    manager.UpdateDailyRewardItem();  // no screens yet: nothing to call, the skin is still recorded
    ASSERT_TRUE(manager.playerData.FindCollection(117));

    int collectionDots = 0;
    int dailyDots = 0;
    std::vector<int> popups;
    manager.refreshCollectionDot = [&] { ++collectionDots; };
    manager.refreshDailyDot = [&] { ++dailyDots; };
    manager.showDailyUnlockPopup = [&](const ItemData& entry) { popups.push_back(entry.day); };
    manager.playerData.dayLoginCount = 7;
    manager.UpdateDailyRewardItem();
    // The repeated sweep finds day 7 already recorded, so the popup shows once. Day 3 does not
    // show either, since it was recorded before the hooks were set.
    manager.UpdateDailyRewardItem();
    manager.UpdateHighestScoreUnlockItem();
    manager.UpdateTotalScoreUnlockItem();
    EXPECT_EQ(popups, std::vector<int>{7});
    EXPECT_EQ(dailyDots, 2);
    EXPECT_EQ(collectionDots, 2);
}

TEST_F(DataManagerTest, LookupsByName) {
    DataManager manager(Def());
    manager.LoadData();
    ASSERT_TRUE(manager.GetCurrentSkin());
    EXPECT_EQ(manager.GetCurrentSkin()->name, "cat_1");
    // The index is the number in the name, not a position: the folder holds only three cat icons,
    // yet 7 is found and 3 is null.
    EXPECT_EQ(manager.GetSkinByIndex(7)->name, "cat_7");
    EXPECT_EQ(manager.GetSkinByIndex(0)->name, "cat_0");
    EXPECT_EQ(manager.GetSkinByIndex(3), nullptr);
    // A skin name without an icon gives null, so callers have to check the result.
    manager.playerData.PLAYER_SKIN = "cat_99";
    EXPECT_EQ(manager.GetCurrentSkin(), nullptr);
    EXPECT_EQ(manager.GetIcon("tofu_0")->path, directory / "icons" / "tofu_0.svg");
    EXPECT_TRUE(manager.GetAudioClip("10_ButtonTap"));
    // Clip names are matched with regard to case and without the extension.
    EXPECT_FALSE(manager.GetAudioClip("10_buttontap"));
    EXPECT_EQ(manager.GetCurItemLevel()->name, "cat_1");
    // Levels beyond the last row get the last row. Comparing addresses shows that the manager's
    // own rows are returned, not copies.
    EXPECT_EQ(manager.GetWindRewardData(0), &manager.windRewardDatas.front());
    EXPECT_EQ(manager.GetWindRewardData(1000), &manager.windRewardDatas.back());
    EXPECT_EQ(&manager.GetChallengeTable(2), &manager.crowChallengeData);
    // A number without a table of its own ends at the spike table.
    EXPECT_EQ(&manager.GetChallengeTable(9), &manager.spikeChallengeData);
}

TEST_F(DataManagerTest, SeasonsAreNeverActiveByDefault) {
    for (engine::DateTime date : {Date(2026, 1, 1, 0), Date(2026, 10, 31), Date(2026, 12, 25), Date(2027, 12, 31, 23)}) {
        // The old clock is destroyed here, so the manager must be built after this line to get the
        // new pointer.
        clock = engine::FixedClock::AtLocal(date);
        DataManager manager(Def());
        EXPECT_FALSE(manager.IsHalloweenActive()) << date.ToString();
        EXPECT_FALSE(manager.IsChristmasActive()) << date.ToString();
        // In whole seconds this means the window's end is no later than now.
        EXPECT_LT(manager.halloweenEndTime, clock->UnixSeconds() + 1);
        EXPECT_EQ(manager.christmasEndTime, manager.halloweenStartTime);
    }
    DataManager manager(Def());
    std::int64_t now = clock->UnixSeconds();
    manager.SetSeasonWindows(now - 10, now + 10, now, now + 10);
    EXPECT_TRUE(manager.IsHalloweenActive());
    EXPECT_FALSE(manager.IsChristmasActive());  // the start is exclusive
}

TEST_F(DataManagerTest, InstanceIsCreatedOnceAndSurvivesSceneLoads) {
    // The shared store is process-wide. It is closed first so that the next use opens a file in
    // the new folder.
    engine::Preferences::CloseShared();
    engine::Preferences::SetDataDirectory(directory / "shared");
    {
        engine::World world;
        engine::SceneManager::RegisterScene("Gameplay", [] {});
        DataManager* first = &DataManager::Instance();
        EXPECT_TRUE(first->gameObject().dontDestroyOnLoad());
        EXPECT_EQ(first->gameObject().name, "DataManager");
        EXPECT_EQ(first->playerData.dayLoginCount, 0);
        first->SetGold(5);
        engine::SceneManager::LoadScene("Gameplay");
        world.Step(1.f / 60);
        world.Step(1.f / 60);
        EXPECT_EQ(&DataManager::Instance(), first);
        EXPECT_EQ(DataManager::Instance().Gold(), 5);
        // The pause has to reach the manager through the world and make it save. Nothing else in
        // this test asks for a save.
        world.SendApplicationPause(true);
    }
    engine::Preferences::CloseShared();
    // The shared store was closed, so this reads the gold back from the file.
    EXPECT_NE(engine::Preferences::Shared().GetString("PlayerData").find("\"gold\":5"), std::string::npos);
    // Releases the file before TearDown deletes the folder, and the reset below keeps later tests
    // from using that folder.
    engine::Preferences::CloseShared();
    engine::Preferences::SetDataDirectory({});
}
