#include "server/ScoreIndex.h"

#include <mutex>

namespace services_server {

bool ScoreIndex::Set(const std::string& collection, const std::string& id, std::optional<std::int64_t> score) {
    std::unique_lock lock(mutex);
    Collection& documents = collections[collection];
    auto board = static_cast<std::size_t>(boardSize);
    bool onBoard = false;
    auto found = documents.scores.find(id);
    if (found != documents.scores.end()) {
        Key old{found->second, id};
        onBoard = documents.order.order_of_key(old) < board;
        documents.order.erase(old);
        if (!score) documents.scores.erase(found);
    }
    if (score) {
        Key key{*score, id};
        documents.order.insert(key);
        documents.scores[id] = *score;
        onBoard = onBoard || documents.order.order_of_key(key) < board;
    }
    return onBoard;
}

std::optional<ScoreRank> ScoreIndex::RankOf(const std::string& collection, const std::string& id) const {
    std::shared_lock lock(mutex);
    auto documents = collections.find(collection);
    if (documents == collections.end()) return std::nullopt;
    auto found = documents->second.scores.find(id);
    if (found == documents->second.scores.end()) return std::nullopt;
    const Tree& order = documents->second.order;
    auto ahead = order.order_of_key(Key{found->second, id});
    return ScoreRank{found->second, static_cast<std::int64_t>(ahead) + 1, static_cast<std::int64_t>(order.size())};
}

void ScoreIndex::Clear() {
    std::unique_lock lock(mutex);
    collections.clear();
}

}  // namespace services_server
