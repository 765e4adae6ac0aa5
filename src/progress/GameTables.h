#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "progress/EventData.h"
#include "progress/ItemData.h"
#include "progress/ShopData.h"
#include "progress/WindRewardData.h"

// The six static tables of the game, read once from "<name>.json" files of the data folder.
// Each file is one JSON array of objects; keys match field names without regard to case.
struct GameTables {
    std::vector<ItemData> itemDatas;                     // "ItemData": the skin catalogue
    std::vector<ShopData> shopDatas;                     // "ShopData": store price rows
    std::vector<WindRewardData> windRewardDatas;         // "WinRewardData": challenge win gold
    std::vector<HalloweenEventData> halloweenEventData;  // "EventData": Halloween missions
    std::vector<ChristmasEventData> christmasEventData;  // "ChristmasData": Christmas missions
    std::vector<ItemData> dailyGiftDatas;                // "DailyGiftData": daily login rewards

    // Reads all six in order. False, with error naming the file, when one is missing or unreadable;
    // the tables already read are kept.
    bool Load(const std::filesystem::path& directory, std::string& error);

    // One table from its text. Fields of the wrong type stay at zero and are logged as warnings.
    template <class T>
    static bool ReadTableText(const std::string& text, const std::string& fileName, std::vector<T>& out,
                              std::string& error);

    template <class T>
    static bool ReadTableFile(const std::filesystem::path& file, std::vector<T>& out, std::string& error);
};

// Reads a whole text file; false when it cannot be opened or read.
bool ReadTextFile(const std::filesystem::path& file, std::string& text);
