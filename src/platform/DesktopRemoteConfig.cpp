/*
 * Keeps three key tables (defaults, activated and fetched) and lets a download take effect only
 * once Activate moves it over. Fetch parses an answer into the waiting table without touching what
 * GetValue returns. Activate then replaces the activated table whole and writes it to the
 * preferences, from which the constructor reads it back at the next start. Results known at once
 * still go through the main-thread dispatcher.
 */
#include "platform/DesktopRemoteConfig.h"

#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/net/WebRequest.h"

namespace platform {

namespace {

// Posts the completion instead of completing before the return, so the caller can attach its
// callback first. The copy in the lambda and the returned one stand for the same result.
template <class T>
engine::Pending<T> CompleteNextFrame(T value) {
    engine::Pending<T> pending;
    engine::MainThreadDispatcher::Post([pending, value] { pending.Complete(value); });
    return pending;
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(engine::Preferences& preferences, std::function<std::string()> url)
    : preferences_(preferences), url_(std::move(url)) {
    LoadActivated();
}

void DesktopRemoteConfig::LoadActivated() {
    if (!preferences_.HasKey(kActivatedKey)) return;
    // The false argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and so ends in the warning.
    nlohmann::json stored = nlohmann::json::parse(preferences_.GetString(kActivatedKey), nullptr, false);
    if (!stored.is_object()) {
        engine::Log::Warning("remote config: the stored values are unreadable; starting from the defaults");
        return;
    }
    for (auto& [key, value] : stored.items()) {
        if (value.is_string()) activated_[key] = value.get<std::string>();
    }
}

engine::Pending<bool> DesktopRemoteConfig::SetDefaults(const RemoteConfigDefaults& defaults) {
    // Merges into earlier defaults: a repeated key takes the new value, keys not named here stay.
    for (auto& [key, value] : defaults) defaults_[key] = value;
    return CompleteNextFrame(true);
}

// {"entries": {"a": "x", "n": 5}} gives a = x and n = 5 as text. An empty entries object is a
// valid, empty table, while a missing one or an array gives nullopt.
std::optional<std::map<std::string, std::string>> DesktopRemoteConfig::ReadEntries(const std::string& body) {
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    auto entries = answer.find("entries");
    if (entries == answer.end() || !entries->is_object()) return std::nullopt;
    std::map<std::string, std::string> table;
    for (auto& [key, value] : entries->items()) {
        // The services send texts; any other JSON value stands for its own compact text.
        table[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return table;
}

engine::Pending<FetchStatus> DesktopRemoteConfig::Fetch(double minimumCacheAge) {
    auto now = std::chrono::steady_clock::now();
    // With a minimum age of 3600 and a success 600 seconds ago, no request is sent and the tables
    // and status stay as they are. An age of 0 goes to the network even right after a success.
    if (lastSuccess_ && minimumCacheAge > 0 &&
        std::chrono::duration<double>(now - *lastSuccess_).count() < minimumCacheAge) {
        return CompleteNextFrame(FetchStatus::Success);
    }
    engine::Pending<FetchStatus> pending;
    status_ = FetchStatus::Pending;
    engine::WebRequest request;
    request.url = url_();
    request.options = engine::WebRequest::DefaultOptions();
    // The callback may run after this object is gone, so it tests this weak pointer before it
    // touches any member.
    std::weak_ptr<int> alive = lifetime_;
    request.Send().OnComplete([this, alive, pending](const engine::WebResponse& answer) {
        if (alive.expired()) return;
        if (!answer.IsSuccess()) {
            std::string why = answer.error.empty() ? fmt::format("status {}", answer.status) : answer.error;
            engine::Log::Warning(fmt::format("remote config: fetch failed: {}", why));
            Finish(pending, FetchStatus::Failure);
            return;
        }
        auto entries = ReadEntries(answer.body);
        if (!entries) {
            engine::Log::Warning("remote config: the answer is not a key table");
            Finish(pending, FetchStatus::Failure);
            return;
        }
        // Failures return before this line, so they leave an earlier table that still waits for
        // Activate in place.
        fetched_ = std::move(*entries);
        lastSuccess_ = std::chrono::steady_clock::now();
        Finish(pending, FetchStatus::Success);
    });
    return pending;
}

void DesktopRemoteConfig::Finish(engine::Pending<FetchStatus> pending, FetchStatus status) {
    // Set before completing, so a callback that asks LastFetchStatus sees the final status.
    status_ = status;
    pending.Complete(status);
}

engine::Pending<bool> DesktopRemoteConfig::Activate() {
    if (!fetched_) return CompleteNextFrame(false);
    // Compared before the move below empties the fetched table.
    bool changed = *fetched_ != activated_;
    activated_ = std::move(*fetched_);
    // A moved-from optional still holds a value; without the reset a second Activate would install
    // the emptied table.
    fetched_.reset();
    nlohmann::json stored = nlohmann::json::object();
    for (auto& [key, value] : activated_) stored[key] = value;
    preferences_.SetString(kActivatedKey, stored.dump());
    preferences_.Save();
    return CompleteNextFrame(changed);
}

std::vector<std::string> DesktopRemoteConfig::Keys() const {
    std::set<std::string> keys;
    for (auto& [key, value] : defaults_) keys.insert(key);
    for (auto& [key, value] : activated_) keys.insert(key);
    return {keys.begin(), keys.end()};
}

std::string DesktopRemoteConfig::GetValue(const std::string& key) const {
    // An activated value wins even when it is an empty text; a key in neither table also reads as
    // empty.
    if (auto found = activated_.find(key); found != activated_.end()) return found->second;
    if (auto found = defaults_.find(key); found != defaults_.end()) return found->second;
    return "";
}

}  // namespace platform
