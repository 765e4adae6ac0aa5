/*
 * Checks the in-memory ranking of scored documents, kept apart for each collection. Set stores,
 * moves or removes a document and reports whether the top places changed; RankOf and KeysOf read
 * back what it left. The constructor's number is how many places count as the top, while ranks go
 * on below them.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/ScoreIndex.h"

using services_server::ScoreIndex;

namespace {

std::string Id(int i) {
    return "user" + std::to_string(i);
}

TEST(ScoreIndexTest, RanksFollowScoreThenIdAndMoveWithNewScores) {
    ScoreIndex index(2);
    index.Set("data", "b", 10);
    index.Set("data", "a", 10);
    index.Set("data", "c", 30);
    index.Set("data", "d", 5);
    struct Case {
        const char* id;
        std::int64_t rank;
    };
    // Both a and b have 10 points, so the smaller id comes first. All four have a rank although
    // the top is only two places.
    for (Case expected : {Case{"c", 1}, Case{"a", 2}, Case{"b", 3}, Case{"d", 4}}) {
        auto place = index.RankOf("data", expected.id);
        ASSERT_TRUE(place) << expected.id;
        EXPECT_EQ(place->rank, expected.rank) << expected.id;
        EXPECT_EQ(place->total, 4);
    }
    index.Set("data", "d", 40);
    EXPECT_EQ(index.RankOf("data", "d")->rank, 1);
    EXPECT_EQ(index.RankOf("data", "c")->rank, 2);
    index.Set("data", "c", std::nullopt);
    EXPECT_FALSE(index.RankOf("data", "c")) << "a document without a score has no rank";
    EXPECT_EQ(index.RankOf("data", "b")->total, 3);
    EXPECT_FALSE(index.RankOf("other", "b")) << "collections are ranked apart";
}

TEST(ScoreIndexTest, OnlyChangesAtTheTopReportTheBoardChanged) {
    ScoreIndex index(3);
    for (int i = 0; i < 10; ++i) index.Set("data", Id(i), i * 10);  // user9 is first, user7 third
    EXPECT_FALSE(index.Set("data", Id(2), 25)) << "from 8th to 8th";
    EXPECT_FALSE(index.Set("data", Id(10), 5)) << "a newcomer at the bottom";
    // The order stays the same, yet the board shows scores, so a new one in third place counts as
    // a change.
    EXPECT_TRUE(index.Set("data", Id(7), 71)) << "the third's new score";
    EXPECT_TRUE(index.Set("data", Id(1), 1000)) << "up from the bottom into first place";
    // The place left behind matters as well as the new one: the document ends at the bottom, but
    // everyone below first place moves up.
    EXPECT_TRUE(index.Set("data", Id(1), 0)) << "down from first place";
    EXPECT_TRUE(index.Set("data", Id(9), std::nullopt)) << "the first loses its score";
    EXPECT_FALSE(index.Set("data", Id(3), std::nullopt)) << "one far down loses its score";
}

TEST(ScoreIndexTest, KeepsTheStoredKeysOfEachScoredDocument) {
    ScoreIndex index(1);
    index.Set("data", "a", 10, 3);
    index.Set("data", "b", 5, std::nullopt);
    ASSERT_TRUE(index.KeysOf("data", "a"));
    EXPECT_EQ(index.KeysOf("data", "a")->score, 10);
    EXPECT_EQ(index.KeysOf("data", "a")->avatarId, 3);
    EXPECT_FALSE(index.KeysOf("data", "b")->avatarId);

    // Only the avatar differs here, and that is enough in a top place. The same kind of change to
    // b, in second place with a top of one, reports nothing.
    EXPECT_TRUE(index.Set("data", "a", 10, 4)) << "the first place rewritten with the same score";
    EXPECT_EQ(index.KeysOf("data", "a")->avatarId, 4);
    EXPECT_FALSE(index.Set("data", "b", 5, 1)) << "below the board, the same score";
    EXPECT_EQ(index.KeysOf("data", "b")->avatarId, 1);
    EXPECT_EQ(index.RankOf("data", "b")->rank, 2);

    // The missing score decides: the avatar passed along with it does not keep the entry.
    index.Set("data", "a", std::nullopt, 4);
    EXPECT_FALSE(index.KeysOf("data", "a")) << "no score, not kept";
    EXPECT_FALSE(index.KeysOf("other", "b"));
}

}  // namespace
