/*
 * Feeds small JSON texts to the table reader to pin down how forgiving it is: key case, unknown
 * keys, absent fields and wrong types are tolerated, while a text that is no array is refused.
 * ReadTableText fills a vector and reports through its return value and the error string. Load is
 * tried on a folder with one table, to see which file it names.
 */
#include "support/TempFolder.h"
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "progress/DataManagerTemplate.h"
#include "progress/GameTables.h"

namespace fs = std::filesystem;

TEST(GameTables, KeysMatchWithoutRegardToCase) {
    std::vector<ItemData> items;
    std::string error;
    // The first row mixes key case and carries an unknown key, which is ignored. The second leaves
    // most keys out.
    ASSERT_TRUE(GameTables::ReadTableText(
        R"([{"ID":7,"Name":"cat_7","TYPE":1,"UnlockType":2,"cOuNt":300,"DisplayName":"Seven","Day":0,"extra":1},
            {"id":8,"name":"tofu_1","type":2}])",
        "ItemData", items, error));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 7);
    EXPECT_EQ(items[0].name, "cat_7");
    EXPECT_EQ(items[0].type, ItemType::PlayerSkin);
    EXPECT_EQ(items[0].unlocktype, ItemUnlockType::TotalScore);
    EXPECT_EQ(items[0].count, 300);
    EXPECT_EQ(items[0].displayname, "Seven");
    // Missing keys stay at zero or empty.
    EXPECT_EQ(items[1].count, 0);
    // Compared as a number, since an absent unlock type is simply 0.
    EXPECT_EQ(static_cast<int>(items[1].unlocktype), 0);
    EXPECT_EQ(items[1].displayname, "");

    std::vector<ChristmasEventData> missions;
    ASSERT_TRUE(GameTables::ReadTableText(R"([{"Id":201,"VALUE":50,"Type":1,"rewardtype":2,"REWARD":[215]}])",
                                          "ChristmasData", missions, error));
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0].rewardType, RewardType::TofuSkin);
    EXPECT_EQ(missions[0].reward, std::vector<int>{215});
}

TEST(GameTables, WrongTypedFieldsFallBackToZero) {
    std::vector<ShopData> rows;
    std::string error;
    ASSERT_TRUE(GameTables::ReadTableText(R"([{"price":"cheap","ad":60},{"price":500.5,"ad":null},7])", "ShopData",
                                          rows, error));
    // The bare 7 is no object and yields no row, while a bad field costs only its own value: 500.5
    // is not a whole number and reads as 0.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].price, 0);
    EXPECT_EQ(rows[0].ad, 60);
    EXPECT_EQ(rows[1].price, 0);
    EXPECT_EQ(rows[1].ad, 0);
}

TEST(GameTables, UnreadableTablesNameTheFile) {
    std::vector<ShopData> rows;
    std::string error;
    // Well-formed JSON, but an object where an array of rows is expected. The next text is cut
    // off.
    EXPECT_FALSE(GameTables::ReadTableText("{\"price\":1}", "ShopData", rows, error));
    EXPECT_NE(error.find("ShopData"), std::string::npos);
    EXPECT_FALSE(GameTables::ReadTableText("[{", "ShopData", rows, error));
    EXPECT_NE(error.find("ShopData"), std::string::npos);

    fs::path directory = TestTempPath("tofu_tables_missing");
    fs::remove_all(directory);
    fs::create_directories(directory);
    // An empty array is a readable table, so loading gets past this file and stops at the absent
    // ShopData.json.
    std::ofstream(directory / "ItemData.json") << "[]";
    GameTables tables;
    EXPECT_FALSE(tables.Load(directory, error));
    EXPECT_NE(error.find("ShopData.json"), std::string::npos) << error;
    fs::remove_all(directory);
}
