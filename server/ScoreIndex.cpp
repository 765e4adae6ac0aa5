/*
 * Keeps two structures per collection that must agree: a tree in leaderboard order and a map from
 * id to score. Set changes both under the exclusive lock; RankOf and KeysOf read under the shared
 * one. The map comes first in a lookup, since a document's tree key cannot be formed without its
 * score.
 */
#include "server/ScoreIndex.h"

#include <mutex>

namespace services_server {

// `key` must already be in `order`, for a tree no larger than the board answers true without
// looking.
bool ScoreIndex::Collection::OnBoard(const Key& key, std::size_t boardSize) const {
    if (order.size() <= boardSize) return true;
    // The last place on the board is found by the branches' sizes alone, with no key compared.
    return !(*order.find_by_order(boardSize - 1) < key);
}

bool ScoreIndex::Set(const std::string& collection, const std::string& id, std::optional<std::int64_t> score,
                     std::optional<std::int64_t> avatarId) {
    std::unique_lock lock(mutex);
    Collection& documents = collections[collection];
    auto board = static_cast<std::size_t>(boardSize);
    auto found = documents.scores.find(id);
    if (found != documents.scores.end() && score && found->second.score == *score) {
        // The same place: only the document there changes.
        found->second.avatarId = avatarId;
        return documents.OnBoard(Key{*score, id}, board);
    }
    bool onBoard = false;
    if (found != documents.scores.end()) {
        Key old{found->second.score, id};
        // Asked before the erase, because a document leaving the board counts as a change too.
        // With three places and scores 50, 40, 30, 20, raising 20 to 35 gives false here and true
        // after the insert, where 35 is third.
        onBoard = documents.OnBoard(old, board);
        documents.order.erase(old);
        if (!score) documents.scores.erase(found);
    }
    if (score) {
        Key key{*score, id};
        documents.order.insert(key);
        documents.scores.insert_or_assign(id, Stored{*score, avatarId});
        onBoard = onBoard || documents.OnBoard(key, board);
    }
    return onBoard;
}

// The returned pointers lead into the index itself, so they hold only while the lock does.
const ScoreIndex::Stored* ScoreIndex::Find(const std::string& collection, const std::string& id,
                                            const Tree*& order) const {
    auto documents = collections.find(collection);
    if (documents == collections.end()) return nullptr;
    auto found = documents->second.scores.find(id);
    if (found == documents->second.scores.end()) return nullptr;
    order = &documents->second.order;
    return &found->second;
}

std::optional<SortKeys> ScoreIndex::KeysOf(const std::string& collection, const std::string& id) const {
    std::shared_lock lock(mutex);
    const Tree* order = nullptr;
    const Stored* stored = Find(collection, id, order);
    if (!stored) return std::nullopt;
    SortKeys keys;
    keys.score = stored->score;
    keys.avatarId = stored->avatarId;
    return keys;
}

std::optional<ScoreRank> ScoreIndex::RankOf(const std::string& collection, const std::string& id) const {
    std::shared_lock lock(mutex);
    const Tree* order = nullptr;
    const Stored* stored = Find(collection, id, order);
    if (!stored) return std::nullopt;
    // Counts the keys sorted before this one. Equal scores are split by id, so two documents never
    // share a rank.
    auto ahead = order->order_of_key(Key{stored->score, id});
    return ScoreRank{stored->score, static_cast<std::int64_t>(ahead) + 1, static_cast<std::int64_t>(order->size())};
}

void ScoreIndex::Clear() {
    std::unique_lock lock(mutex);
    collections.clear();
}

}  // namespace services_server
