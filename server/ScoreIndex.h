#pragma once
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "server/DocumentStorage.h"

namespace services_server {

// The scored documents of each collection held in memory in leaderboard order (score, highest first, then id),
// in a tree that knows each branch's size, so that a document's place is found in a few steps whatever the number
// of documents. Kept by the one process that writes the database. Safe to call from many threads.
class ScoreIndex {
public:
    // Leaderboard positions at and below which a change shows on the top `boardSize`.
    explicit ScoreIndex(int boardSize) : boardSize(boardSize) {}

    // Sets a document's score (none removes it) and the avatar id stored beside it. True when the change moves,
    // enters or leaves the first `boardSize` places, or touches a document there.
    bool Set(const std::string& collection, const std::string& id, std::optional<std::int64_t> score,
             std::optional<std::int64_t> avatarId = std::nullopt);
    std::optional<ScoreRank> RankOf(const std::string& collection, const std::string& id) const;
    // The score and avatar id a scored document was last set with; none for a document without a score.
    std::optional<SortKeys> KeysOf(const std::string& collection, const std::string& id) const;
    void Clear();

private:
    struct Key {
        std::int64_t score;
        std::string id;
        bool operator<(const Key& other) const {
            return score != other.score ? score > other.score : id < other.id;
        }
    };
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    struct Stored {
        std::int64_t score;
        std::optional<std::int64_t> avatarId;
    };
    struct Collection {
        Tree order;
        std::unordered_map<std::string, Stored> scores;  // by id
        // Whether `key` is among the first `boardSize` places of `order`.
        bool OnBoard(const Key& key, std::size_t boardSize) const;
    };

    // A document's stored keys and its collection's order, or null; the caller holds the lock.
    const Stored* Find(const std::string& collection, const std::string& id, const Tree*& order) const;

    const int boardSize;
    mutable std::shared_mutex mutex;
    std::unordered_map<std::string, Collection> collections;
};

}  // namespace services_server
