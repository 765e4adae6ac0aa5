// Checks the shipped tables against what the game's screens rely on.
#include <filesystem>
#include <map>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "progress/DataManagerTemplate.h"
#include "progress/GameTables.h"
#include "progress/ResourceFolder.h"

namespace fs = std::filesystem;

namespace {

// The tables are read once for the whole suite and shared by its tests, so a test must not change
// them or later ones would see the change.
class GameData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(tables.Load(TOFU_SOURCE_DIR "/data", error)) << error;
        ASSERT_TRUE(managerTemplate.Load(TOFU_SOURCE_DIR "/data/DataManager.json", error)) << error;
    }
    // Returns the first item with this id, or null if there is none. The pointer leads into the
    // shared table and holds until that table is loaded again.
    static const ItemData* Catalogue(int id) {
        for (const ItemData& item : tables.itemDatas) {
            if (item.id == id) return &item;
        }
        return nullptr;
    }
    // Static because SetUpTestSuite runs before any fixture object exists; inline lets the members
    // be defined inside the class.
    static inline GameTables tables;
    static inline DataManagerTemplate managerTemplate;
};

}  // namespace

TEST_F(GameData, CatalogueIdsAreUniqueAndEveryKindIsUsed) {
    std::set<int> ids;
    std::set<std::string> names;
    std::map<ItemType, int> perType;
    std::set<ItemUnlockType> kinds;
    for (const ItemData& item : tables.itemDatas) {
        // A row whose id key is missing reads as id 0, so this also catches a forgotten id.
        EXPECT_NE(item.id, 0) << item.name;
        EXPECT_NE(item.id, 1) << item.name << ": id 1 marks daily gold";
        // insert reports false in second when the value was already there, so the later of two
        // equal ids is the one named.
        EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id " << item.id;
        EXPECT_TRUE(names.insert(item.name).second) << "duplicate name " << item.name;
        EXPECT_FALSE(item.displayname.empty()) << item.name;
        EXPECT_TRUE(IsKnownUnlockType(item.unlocktype)) << item.name;
        ++perType[item.type];
        kinds.insert(item.unlocktype);
    }
    EXPECT_GE(perType[ItemType::PlayerSkin], 40);
    EXPECT_GE(perType[ItemType::TofuSkin], 16);
    // The lookups above add a zero entry for a type that is absent, so their minimums catch a
    // missing type and this line catches a third one.
    EXPECT_EQ(perType.size(), 2u);
    EXPECT_EQ(kinds.size(), 6u);
    // These names are required one by one. The minimums above would still pass if a skin were
    // renamed.
    for (int n = 1; n <= 40; ++n) EXPECT_TRUE(names.contains("cat_" + std::to_string(n))) << n;
    for (int n = 0; n <= 15; ++n) EXPECT_TRUE(names.contains("tofu_" + std::to_string(n))) << n;
}

TEST_F(GameData, DefaultSkinsAreFreeScoreItems) {
    for (const char* name : {"cat_1", "tofu_0"}) {
        auto it = std::find_if(tables.itemDatas.begin(), tables.itemDatas.end(),
                               [&](const ItemData& item) { return item.name == name; });
        ASSERT_NE(it, tables.itemDatas.end()) << name;
        EXPECT_TRUE(it->unlocktype == ItemUnlockType::HighestScore || it->unlocktype == ItemUnlockType::TotalScore);
        // A new player has a score of 0, so a count of 0 is what makes the first sweep grant the
        // skin.
        EXPECT_EQ(it->count, 0) << name;
    }
    // No other score item is free, or the first sweep would equip it too.
    int free = 0;
    for (const ItemData& item : tables.itemDatas) {
        bool score = item.unlocktype == ItemUnlockType::HighestScore || item.unlocktype == ItemUnlockType::TotalScore;
        if (score && item.count == 0) ++free;
    }
    // The two defaults were already shown to be free, so a count of two leaves room for no other.
    EXPECT_EQ(free, 2);
}

TEST_F(GameData, DailyGiftsMatchTheCatalogue) {
    ASSERT_EQ(tables.dailyGiftDatas.size(), 30u);
    int skins = 0;
    // No valid amount is negative, so -1 means that the row before was not gold.
    int previousGold = -1;
    std::set<int> days;
    for (const ItemData& entry : tables.dailyGiftDatas) {
        EXPECT_TRUE(days.insert(entry.day).second) << "two rewards on day " << entry.day;
        // In a gold row count is the amount. In the other rows id refers to the catalogue.
        if (entry.id == 1) {
            EXPECT_GT(entry.count, 0) << "day " << entry.day;
            // A claim is remembered by its amount: neighbours must differ.
            EXPECT_NE(entry.count, previousGold) << "day " << entry.day;
            previousGold = entry.count;
            continue;
        }
        ++skins;
        // A skin between two gold days separates them: 100, skin, 100 passes, while 100, 100
        // fails.
        previousGold = -1;
        const ItemData* item = Catalogue(entry.id);
        // Leaves the test here, since the lines below read through the pointer.
        ASSERT_TRUE(item) << "daily id " << entry.id;
        EXPECT_EQ(item->unlocktype, ItemUnlockType::DailyLogin) << item->name;
        // For a daily skin the catalogue's count is the login day that unlocks it, so it must
        // agree with the day in the list.
        EXPECT_EQ(item->count, entry.day) << item->name;
        EXPECT_EQ(item->name, entry.name);
        EXPECT_EQ(item->type, entry.type);
        EXPECT_EQ(item->displayname, entry.displayname);
    }
    // Thirty rows with distinct days, the lowest 1 and the highest 30, can only be the days 1 to
    // 30 without a gap.
    EXPECT_EQ(*days.begin(), 1);
    EXPECT_EQ(*days.rbegin(), 30);
    EXPECT_GE(skins, 2);
    // Every daily catalogue skin has its day in the list.
    for (const ItemData& item : tables.itemDatas) {
        if (item.unlocktype != ItemUnlockType::DailyLogin) continue;
        EXPECT_TRUE(std::any_of(tables.dailyGiftDatas.begin(), tables.dailyGiftDatas.end(),
                                [&](const ItemData& entry) { return entry.id == item.id; }))
            << item.name;
    }
}

TEST_F(GameData, EnoughPriceRowsAndWinRows) {
    auto shopItems = std::count_if(tables.itemDatas.begin(), tables.itemDatas.end(),
                                   [](const ItemData& item) { return item.unlocktype == ItemUnlockType::Shop; });
    // One row more than there are shop items: with 10 items the table needs at least 11 rows. The
    // cast keeps the comparison between signed values.
    EXPECT_GE(static_cast<long>(tables.shopDatas.size()), shopItems + 1);
    for (const ShopData& row : tables.shopDatas) {
        // A price of the wrong type reads as 0, so this also catches a number written as text.
        EXPECT_GT(row.price, 0);
        EXPECT_GT(row.ad, 0);
    }
    // The reward lookup falls back on the first or last row, which needs at least one.
    EXPECT_GE(tables.windRewardDatas.size(), 1u);
    for (const WindRewardData& row : tables.windRewardDatas) EXPECT_GT(row.gold, 0);
}

TEST_F(GameData, MissionsRewardRealThings) {
    // The seasons have different mission types, so the list is a template parameter and each
    // mission is read through the common base. A failed ASSERT returns from the lambda only, so
    // the other season is still checked.
    auto check = [](const auto& missions, const char* season, std::set<int>& ids) {
        EXPECT_GE(missions.size(), 6u) << season;
        for (const BaseEventData& mission : missions) {
            EXPECT_TRUE(ids.insert(mission.id).second) << season << " mission " << mission.id;
            EXPECT_GT(mission.value, 0);
            ASSERT_FALSE(mission.reward.empty()) << season << " mission " << mission.id;
            // The reward type decides what reward[0] means: an amount of gold for a coin, a
            // catalogue id for a skin.
            switch (mission.rewardType) {
                case RewardType::Coin:
                    EXPECT_GT(mission.reward[0], 0);
                    break;
                case RewardType::CatSkin:
                case RewardType::TofuSkin: {
                    const ItemData* item = Catalogue(mission.reward[0]);
                    ASSERT_TRUE(item) << season << " mission " << mission.id;
                    EXPECT_EQ(item->unlocktype, ItemUnlockType::Event);
                    // The skin's kind must match the promised one, or a cat reward would hand out
                    // a tofu skin.
                    EXPECT_EQ(item->type, mission.rewardType == RewardType::CatSkin ? ItemType::PlayerSkin
                                                                                    : ItemType::TofuSkin);
                    break;
                }
                default:
                    ADD_FAILURE() << season << " mission " << mission.id << " pays nothing";
            }
        }
    };
    std::set<int> halloween;
    std::set<int> christmas;
    check(tables.halloweenEventData, "Halloween", halloween);
    check(tables.christmasEventData, "Christmas", christmas);
    // Each set is already free of duplicates, so this makes mission ids unique across both
    // seasons.
    for (int id : halloween) EXPECT_FALSE(christmas.contains(id)) << "mission id " << id << " in both seasons";
}

TEST_F(GameData, ChallengeScriptsAreWellFormed) {
    // Pointers keep the script lists from being copied into the array.
    const std::pair<const char*, const std::vector<ChallengeData>*> kinds[] = {
        {"space", &managerTemplate.spaceChallengeData},
        {"crow", &managerTemplate.crowChallengeData},
        {"ghost", &managerTemplate.ghostChallengeData},
        {"spike", &managerTemplate.spikeChallengeData}};
    for (auto [kind, scripts] : kinds) {
        // Stops before the loop if the number is wrong. The shared 12 lets one challenge number be
        // valid for each of the four kinds.
        ASSERT_EQ(scripts->size(), 12u) << kind;
        for (std::size_t i = 0; i < scripts->size(); ++i) {
            const ChallengeData& script = (*scripts)[i];
            // Ids run from 1 in list order, so script n sits at index n - 1.
            EXPECT_EQ(script.id, static_cast<int>(i) + 1) << kind;
            EXPECT_FALSE(script.blocks.empty()) << kind << " " << script.id;
            // The three lists must be equally long, so that a block's index is valid in each of
            // them.
            EXPECT_EQ(script.blocks.size(), script.startSide.size()) << kind << " " << script.id;
            EXPECT_EQ(script.blocks.size(), script.slideTime.size()) << kind << " " << script.id;
            for (float time : script.slideTime) EXPECT_GT(time, 0.3f) << kind << " " << script.id;
        }
    }
    std::set<int> patterns;
    for (const ChallengeData& script : managerTemplate.crowChallengeData) patterns.insert(script.blocks.begin(), script.blocks.end());
    // Equality works both ways: an unknown pattern fails, and so does one that no crow script
    // uses.
    EXPECT_EQ(patterns, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(GameData, EveryNameHasAnIcon) {
    fs::path folder = TOFU_SOURCE_DIR "/assets/IconShop";
    // Without the folder the test is skipped, not failed, so a checkout that lacks the icons still
    // passes.
    if (!fs::exists(folder)) GTEST_SKIP() << "no icon folder yet at " << folder;
    std::set<std::string> icons;
    for (const ResourceFile& file : ListResourceFolder(folder, ".svg")) icons.insert(file.name);
    // Gathers the names first so that one failure lists them all. A skin found in both tables
    // appears once.
    std::set<std::string> missing;
    for (const ItemData& item : tables.itemDatas) {
        if (!icons.contains(item.name)) missing.insert(item.name);
    }
    for (const ItemData& entry : tables.dailyGiftDatas) {
        if (!icons.contains(entry.name)) missing.insert(entry.name);
    }
    EXPECT_TRUE(missing.empty()) << "no icon for: " << fmt::format("{}", fmt::join(missing, " "));
}
