/*
 * Remembers token owners in two maps under one mutex: Find promotes a hit from older to recent,
 * and Add swaps the generations when recent is full.
 */
#include "server/KnownTokens.h"

namespace services_server {

std::optional<std::string> KnownTokens::Find(const std::string& tokenHash, Clock::time_point now) {
    std::lock_guard lock(mutex);
    auto found = recent.find(tokenHash);
    if (found == recent.end()) {
        auto old = older.find(tokenHash);
        if (old == older.end()) return std::nullopt;
        Entry entry = std::move(old->second);
        older.erase(old);
        if (now - entry.remembered >= lifetime) return std::nullopt;
        std::string uid = entry.uid;
        // The entry keeps its first timestamp, so frequent use does not stretch its lifetime.
        Add(tokenHash, std::move(entry));
        return uid;
    }
    if (now - found->second.remembered >= lifetime) {
        recent.erase(found);
        return std::nullopt;
    }
    return found->second.uid;
}

void KnownTokens::Remember(const std::string& tokenHash, const std::string& uid, Clock::time_point now) {
    std::lock_guard lock(mutex);
    older.erase(tokenHash);
    Add(tokenHash, Entry{uid, now});
}

void KnownTokens::Add(const std::string& tokenHash, Entry entry) {
    // With capacity 4, a third new hash finds two in recent, which become older; overwriting a
    // known hash never swaps.
    if (recent.size() >= capacity / 2 && recent.find(tokenHash) == recent.end()) {
        older = std::move(recent);
        recent = Entries();
    }
    recent.insert_or_assign(tokenHash, std::move(entry));
}

}  // namespace services_server
