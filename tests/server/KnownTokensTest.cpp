/*
 * Checks the cache that remembers which owner a token hash belongs to, by its lifetime and by its
 * capacity. The tests pass the time into each call, so they step past a lifetime without waiting.
 * Entries live in a recent and an older half, and a lookup counts as a use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "server/KnownTokens.h"

using services_server::KnownTokens;
using namespace std::chrono_literals;

namespace {

std::string Hash(int i) {
    return "hash" + std::to_string(i);
}

TEST(KnownTokensTest, AnOwnerIsKnownUntilItsLifetimeEnds) {
    KnownTokens known(100, 60s);
    KnownTokens::Clock::time_point start{};
    EXPECT_FALSE(known.Find(Hash(1), start)) << "nothing is known before it is remembered";
    known.Remember(Hash(1), "owner1", start);
    EXPECT_EQ(known.Find(Hash(1), start + 59s), "owner1");
    EXPECT_FALSE(known.Find(Hash(2), start + 1s)) << "another token is not known";
    // The end is exclusive: at exactly 60 seconds the entry no longer counts.
    EXPECT_FALSE(known.Find(Hash(1), start + 60s)) << "past its lifetime the database is asked again";
    // Asks with an earlier time on purpose: an entry merely judged too old would be found again.
    EXPECT_FALSE(known.Find(Hash(1), start + 1s)) << "an expired entry is gone, not hidden";
    known.Remember(Hash(1), "owner1", start + 61s);
    EXPECT_EQ(known.Find(Hash(1), start + 62s), "owner1") << "remembered again after a fresh read";
}

TEST(KnownTokensTest, BeyondItsCapacityTheLeastRecentlyUsedGo) {
    KnownTokens known(4, 60s);
    KnownTokens::Clock::time_point now{};
    known.Remember(Hash(1), "owner1", now);
    known.Remember(Hash(2), "owner2", now);
    known.Remember(Hash(3), "owner3", now);  // 1 and 2 become the older half
    EXPECT_EQ(known.Find(Hash(1), now), "owner1") << "used again: moves back to the recent half";
    known.Remember(Hash(4), "owner4", now);  // 3 and 1 become the older half, 2 is dropped
    EXPECT_FALSE(known.Find(Hash(2), now));
    for (int kept : {1, 3, 4}) EXPECT_EQ(known.Find(Hash(kept), now), "owner" + std::to_string(kept)) << kept;
    // Ninety more entries push out the first four, so the total below counts survivors among all
    // hashes used.
    for (int i = 10; i < 100; ++i) known.Remember(Hash(i), "many", now);
    int found = 0;
    for (int i = 0; i < 100; ++i) found += known.Find(Hash(i), now).has_value();
    EXPECT_LE(found, 4) << "never more than its capacity";
}

}  // namespace
