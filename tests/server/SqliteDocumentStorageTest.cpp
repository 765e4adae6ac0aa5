#include <gtest/gtest.h>

#include <future>
#include <string>

#include "server/ServicesTestServer.h"

using services_server::DocumentStorage;
using services_server::ScoredDocument;
using services_server::SortKeys;
using services_server::StoredDocument;

namespace {

const std::string uid = "AAAAAAAAAAAAAAAAAAAAAAAAAAAA";

StoredDocument Document(int score) {
    return StoredDocument{uid, "{\"score\":" + std::to_string(score) + "}"};
}

SortKeys Keys(int score, int avatar) {
    return SortKeys{score, avatar, "name", "us"};
}

// The writer knows each scored document's stored keys in memory, changed after each commit. Writes that queue while
// a commit runs are committed together next: a document written twice in that one transaction must be rewritten
// from what its first write left, not from what memory held before it.
TEST(SqliteDocumentStorageTest, ADocumentWrittenTwiceInOneCommitKeepsItsLastKeys) {
    ServicesTestServer services(StorageEngine::sqlite);
    std::shared_ptr<DocumentStorage> storage = services.OpenStorage();
    ASSERT_TRUE(storage);
    ASSERT_TRUE(storage->PutDocument("data", Document(10), Keys(10, 1)));

    std::promise<bool> last;
    // Queued from the commit's answer, while the writer still holds the queue: both go into its next commit.
    storage->PutDocumentThen("data", Document(10), Keys(10, 1), [&](bool) {
        storage->PutDocumentThen("data", Document(20), Keys(20, 2), [](bool) {});
        storage->PutDocumentThen("data", Document(10), Keys(10, 1), [&](bool stored) { last.set_value(stored); });
    });
    ASSERT_TRUE(last.get_future().get());

    std::vector<ScoredDocument> board;
    ASSERT_TRUE(storage->TopByScore("data", 10, board));
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].fields.score, 10) << "the score column";
    EXPECT_EQ(board[0].fields.avatarId, 1) << "the avatar column";
    std::optional<services_server::ScoreRank> rank;
    ASSERT_TRUE(storage->RankByScore("data", uid, rank));
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->score, 10);
    // And the next write, chosen from memory, still matches the table.
    ASSERT_TRUE(storage->PutDocument("data", Document(20), Keys(20, 1)));
    ASSERT_TRUE(storage->TopByScore("data", 10, board));
    EXPECT_EQ(board[0].fields.score, 20);

    // A row removed by hand, which memory still knows, is written anew.
    ASSERT_TRUE(services.ExecuteSql("DELETE FROM documents"));
    ASSERT_TRUE(storage->PutDocument("data", Document(30), Keys(30, 1)));
    std::optional<StoredDocument> found;
    ASSERT_TRUE(storage->GetDocument("data", uid, found));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->body, Document(30).body);
}

}  // namespace
