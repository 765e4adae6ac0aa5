// Saving and loading the player's progress. Save of a full record (60 collection entries,
// 12 missions) against writing and syncing the same bytes to a plain file; LoadData of the
// record and every table against loading an empty record's worth of nothing but the store.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/storage/Preferences.h"
#include "progress/DataManager.h"
#include "progress/PlayerData.h"

using namespace engine;

namespace {

// The process id in the name keeps two benchmarks running at once apart, and removing the folder
// first clears what an earlier process with the same id left behind. The caller deletes the folder
// when done.
std::filesystem::path Scratch(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Builds the same content on each call, so the save, the raw write and both loads work on equal
// records.
PlayerData FullRecord() {
    PlayerData record;
    for (int i = 0; i < 60; ++i) {
        SaveDataItem item;
        item.id = 100 + i;
        // The first 40 entries are cat_1 to cat_40, the other 20 tofu_0 to tofu_19: i = 39 gives
        // cat_40 and i = 40 gives tofu_0.
        item.name = (i < 40 ? "cat_" : "tofu_") + std::to_string(i < 40 ? i + 1 : i - 40);
        item.displayName = "Skin " + std::to_string(i);
        record.collections.push_back(item);
    }
    // Six missions for each event, with ids 101 to 106 and 201 to 206; the target values rise from
    // 50 to 300 and from 60 to 360.
    for (int i = 0; i < 6; ++i) {
        HalloweenEventData halloween;
        halloween.id = 101 + i;
        halloween.value = 50 * (i + 1);
        halloween.reward = {200};
        record.halloweenEventList.push_back(halloween);
        ChristmasEventData christmas;
        christmas.id = 201 + i;
        christmas.value = 60 * (i + 1);
        christmas.reward = {300};
        record.christmasEventList.push_back(christmas);
    }
    return record;
}

void SaveFullRecord(benchmark::State& state) {
    auto folder = Scratch("tofu_bench_save");
    {
        // The inner block ends the store's life before the folder holding its database is removed.
        // The load and scratch cases below use the same arrangement.
        World world;
        Preferences store(folder / "preferences.sqlite");
        DataManagerDef def;
        def.preferences = &store;
        auto* manager = GameObject::Create("DataManager")->AddComponent<DataManager>(def);
        manager->LoadData();
        // Set after LoadData, which would otherwise be free to replace the full record with what
        // the new store holds.
        manager->playerData = FullRecord();
        for (auto _ : state) {
            // Changing a counter gives each save a record that differs from the one stored before.
            ++manager->playerData.playedGames;
            manager->Save();
        }
    }
    std::filesystem::remove_all(folder);
}

// The same bytes, written and synced to a plain file: the floor any crash-safe save pays.
void RawWriteAndSync(benchmark::State& state) {
    auto folder = Scratch("tofu_bench_raw");
    // The text is made once, before the loop, so only opening, writing, syncing and closing are
    // timed; SaveFullRecord also pays for whatever Save does to produce its text.
    std::string bytes = FullRecord().ToJsonText();
    std::string path = (folder / "record.json").string();
    for (auto _ : state) {
        // Truncating on open keeps the file at one record's length, however many iterations run.
        int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(file, bytes.data(), bytes.size()));
        ::fsync(file);
        ::close(file);
    }
    std::filesystem::remove_all(folder);
}

void LoadRecordAndTables(benchmark::State& state) {
    auto folder = Scratch("tofu_bench_load");
    {
        World world;
        Preferences store(folder / "preferences.sqlite");
        // Puts the record in the store before the clock starts, under the key that ReadRecordOnly
        // also reads.
        store.SetString("PlayerData", FullRecord().ToJsonText());
        store.Save();
        DataManagerDef def;
        def.preferences = &store;
        for (auto _ : state) {
            // A new manager for each iteration, so its creation is part of the time and no load
            // starts from the state of the previous one.
            auto* manager = GameObject::Create("DataManager")->AddComponent<DataManager>(def);
            benchmark::DoNotOptimize(manager->LoadData());
            // Destroying the manager and stepping the world are kept off the clock; they only
            // clear the way for the next iteration's manager.
            state.PauseTiming();
            Destroy(&manager->gameObject());
            world.Step(1.f / 60);
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(folder);
}

// The baseline for loading: it fetches and parses the same full record, but with no world, no
// manager and no tables. The ratio therefore shows what LoadData adds to reading the record.
void ReadRecordOnly(benchmark::State& state) {
    auto folder = Scratch("tofu_bench_read");
    Preferences store(folder / "preferences.sqlite");
    store.SetString("PlayerData", FullRecord().ToJsonText());
    store.Save();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerData::FromJsonText(store.GetString("PlayerData", "")));
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(SaveFullRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWriteAndSync)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRecordAndTables)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecordOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetPrintLevel(LogLevel::Error);
    DataManager::onFatalDataError = [](const std::string& error) { std::fprintf(stderr, "%s\n", error.c_str()); };
    // The first name of each pair is divided by the second. A ratio of 2 for the save means it
    // takes twice as long as the raw write.
    return RunWithRatios(argc, argv, "progress (goals: save under 5 ms and within 2x the raw write; load under 20 ms)",
                         {{"SaveFullRecord", "RawWriteAndSync"}, {"LoadRecordAndTables", "ReadRecordOnly"}});
}
