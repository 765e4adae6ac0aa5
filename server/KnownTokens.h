#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace services_server {

// Token hashes already matched to their user, so that a player's next writes need no database read. A token's
// owner never changes, so an entry stays true; it is still forgotten after `lifetime` (a user removed from the
// database by hand is no longer let in after that), and past `capacity` entries the least recently used half goes.
// Only hashes are held, never tokens. Safe to call from many threads.
class KnownTokens {
public:
    using Clock = std::chrono::steady_clock;

    KnownTokens(std::size_t capacity, Clock::duration lifetime) : capacity(capacity), lifetime(lifetime) {}

    // The owner of the token hash, when it was remembered within the lifetime.
    std::optional<std::string> Find(const std::string& tokenHash, Clock::time_point now = Clock::now());
    void Remember(const std::string& tokenHash, const std::string& uid, Clock::time_point now = Clock::now());

private:
    struct Entry {
        std::string uid;
        Clock::time_point remembered;
    };
    using Entries = std::unordered_map<std::string, Entry>;

    void Add(const std::string& tokenHash, Entry entry);

    const std::size_t capacity;
    const Clock::duration lifetime;
    std::mutex mutex;
    // Two generations: entries found in the older one move to the newer; when the newer holds half the capacity
    // it becomes the older, and the older is dropped.
    Entries recent;
    Entries older;
};

}  // namespace services_server
