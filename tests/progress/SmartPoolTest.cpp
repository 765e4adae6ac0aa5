/*
 * Exercises the object pool through its whole cycle: a template's factory makes a copy, Despawn
 * switches it off and parks it under the pool's container, and the next Spawn hands it out again.
 * The edge cases are copies returned twice, objects the pool did not make, parked copies destroyed
 * meanwhile and templates without a factory. A separate test checks that vibration requests follow
 * the setting in the shared player data.
 */
#include "support/TempFolder.h"
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/storage/Preferences.h"
#include "progress/DataManager.h"
#include "round/ISpawnable.h"
#include "round/PoolIdentify.h"
#include "round/SmartPool.h"
#include "round/Vibration.h"

namespace {

// Counts the OnSpawn calls, which lets a test see that a reused copy is notified again and not
// only a new one.
struct SpawnCounter : engine::Component, ISpawnable {
    int spawns = 0;
    void OnSpawn() override { ++spawns; }
};

engine::Prefab CoinPrefab() {
    return {"Coin", [](engine::GameObject* parent) {
                auto* coin = engine::GameObject::Create("Coin", parent);
                coin->AddComponent<SpawnCounter>();
                return coin;
            }};
}

// Members are built in the order declared, so the world exists before the pool is fetched and the
// canvas created, and it is destroyed after them. Tests that expect no pools at all rely on
// starting with an empty one.
class SmartPoolTest : public ::testing::Test {
protected:
    engine::World world;
    SmartPool* pool = SmartPool::Instance();
    engine::GameObject* parent = engine::GameObject::Create("Canvas");
    engine::Prefab coin = CoinPrefab();
};

}  // namespace

TEST_F(SmartPoolTest, ReturnedCopiesAreReusedLastInFirstOut) {
    std::vector<engine::GameObject*> first;
    for (int i = 0; i < 3; ++i) first.push_back(pool->Spawn(coin, parent));
    for (engine::GameObject* copy : first) {
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &parent->transform());
        pool->Despawn(copy);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &pool->Container().transform());
    }
    std::vector<engine::GameObject*> again;
    for (int i = 0; i < 3; ++i) again.push_back(pool->Spawn(coin, parent));
    // The copies went back in the order 0, 1, 2, so they come out as 2, 1, 0.
    EXPECT_EQ(again, (std::vector<engine::GameObject*>{first[2], first[1], first[0]}));
    // The id counter still stands at 3 after six spawns, which shows that the second round created
    // nothing.
    EXPECT_EQ(pool->FindPool(coin)->nextId, 3);
    EXPECT_EQ(first[2]->GetComponent<SpawnCounter>()->spawns, 2);
}

TEST_F(SmartPoolTest, CopiesAreNumberedWithTwoDigitsAtLeast) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back(pool->Spawn(coin, parent)->name);
    EXPECT_EQ(names[0], "Coin_00");
    EXPECT_EQ(names[9], "Coin_09");
    EXPECT_EQ(names[10], "Coin_10");
    EXPECT_EQ(names[11], "Coin_11");
}

TEST_F(SmartPoolTest, GivingACopyBackTwiceParksItOnce) {
    engine::GameObject* copy = pool->Spawn(coin, parent);
    pool->Despawn(copy);
    pool->Despawn(copy);
    EXPECT_EQ(pool->FindPool(coin)->inactive.size(), 1u);
    EXPECT_EQ(pool->Spawn(coin, parent), copy);
    // Had the second return parked the copy again, this spawn would hand out the same object to
    // two users at once.
    EXPECT_NE(pool->Spawn(coin, parent), copy);
}

TEST_F(SmartPoolTest, ForeignObjectsAreOnlyDeactivated) {
    engine::GameObject* other = engine::GameObject::Create("Other", parent);
    pool->Despawn(other);
    EXPECT_FALSE(other->activeSelf());
    // An object without a pool stays where it is in the hierarchy, and no pool is set up for it.
    EXPECT_EQ(other->transform().parent(), &parent->transform());
    EXPECT_TRUE(pool->pools.empty());
}

TEST_F(SmartPoolTest, DestroyedParkedCopiesAreSkipped) {
    engine::GameObject* kept = pool->Spawn(coin, parent);
    engine::GameObject* doomed = pool->Spawn(coin, parent);
    pool->Despawn(kept);
    pool->Despawn(doomed);
    engine::Destroy(doomed);
    world.Step(1.f / 60);
    // The destroyed copy was parked last and would be next in line; the pool has to pass over it
    // and take the one below.
    EXPECT_EQ(pool->Spawn(coin, parent), kept);
    engine::GameObject* fresh = pool->Spawn(coin, parent);
    // Numbers 00 and 01 are used up, and that of the destroyed copy is not given out again.
    EXPECT_EQ(fresh->name, "Coin_02");
}

TEST_F(SmartPoolTest, ATemplateWithoutFactoryGetsNoPool) {
    engine::Prefab missing{"Missing", nullptr};
    pool->Init(missing, 3);
    EXPECT_EQ(pool->Spawn(missing, parent), nullptr);
    EXPECT_TRUE(pool->pools.empty());
}

TEST(Vibration, FollowsThePlayersSetting) {
    namespace fs = std::filesystem;
    fs::path directory = TestTempPath("tofu_vibration");
    fs::remove_all(directory);
    engine::Preferences::CloseShared();
    engine::Preferences::SetDataDirectory(directory);
    {
        engine::World world;
        std::vector<long> requests;
        Vibration::Vibrate(40);  // no vibrator yet: nothing happens, nothing breaks
        // The callback holds a reference to the local list, so it has to be unset before the list
        // goes out of scope at the end of this block.
        Vibration::SetVibrator([&](long milliseconds) { requests.push_back(milliseconds); });
        Vibration::Vibrate(40);
        DataManager::Instance().playerData.vibrations = false;
        // Dropped, not postponed: 80 does not appear later when the setting is on again. The
        // setting is looked up at each request.
        Vibration::Vibrate(80);
        DataManager::Instance().playerData.vibrations = true;
        Vibration::Vibrate(120);
        EXPECT_EQ(requests, (std::vector<long>{40, 120}));
        Vibration::SetVibrator(nullptr);
    }
    // The world has ended with the block above; the shared preferences are closed before their
    // directory is reset and the folder deleted.
    engine::Preferences::CloseShared();
    engine::Preferences::SetDataDirectory({});
    fs::remove_all(directory);
}
