/*
 * Plays a remote configuration from memory, counting calls and recording arguments for tests to
 * check. Fetch leaves an outstanding result in held_, and Deliver completes it from a posted call,
 * either right after the fetch or once ReleaseFetch asks for it. As in a real service, fetched
 * values reach GetValue only after Activate.
 */
#include "platform/FakeRemoteConfig.h"

#include <set>

#include "engine/MainThreadDispatcher.h"

namespace platform {

engine::Pending<bool> FakeRemoteConfig::SetDefaults(const RemoteConfigDefaults& defaults) {
    ++setDefaultsCalls;
    lastDefaults = defaults;
    for (auto& [key, value] : defaults) defaults_[key] = value;
    engine::Pending<bool> pending;
    engine::MainThreadDispatcher::Post([pending] { pending.Complete(true); });
    return pending;
}

engine::Pending<FetchStatus> FakeRemoteConfig::Fetch(double minimumCacheAge) {
    ++fetchCalls;
    lastMinimumCacheAge = minimumCacheAge;
    status_ = FetchStatus::Pending;
    held_ = engine::Pending<FetchStatus>();
    engine::Pending<FetchStatus> pending = *held_;
    if (!holdFetches) {
        engine::MainThreadDispatcher::Post([this] { Deliver(); });
    }
    return pending;
}

void FakeRemoteConfig::ReleaseFetch() {
    // Ends holding for later fetches too, until a test sets the flag again.
    holdFetches = false;
    engine::MainThreadDispatcher::Post([this] { Deliver(); });
}

void FakeRemoteConfig::Deliver() {
    // Makes a delivery with nothing outstanding harmless, such as a second ReleaseFetch.
    if (!held_) return;
    engine::Pending<FetchStatus> pending = *held_;
    // Cleared before completing, so a fetch started from the callback keeps its own held result.
    held_.reset();
    status_ = nextFetchStatus;
    // Outcome and values are read at delivery, so a test can still change them while a fetch is
    // held.
    if (status_ == FetchStatus::Success) fetched_ = serverValues;
    pending.Complete(status_);
}

engine::Pending<bool> FakeRemoteConfig::Activate() {
    ++activateCalls;
    // Stays false when nothing was fetched or the fetched table equals the activated one.
    bool changed = false;
    if (fetched_) {
        changed = *fetched_ != activated;
        activated = std::move(*fetched_);
        fetched_.reset();
    }
    engine::Pending<bool> pending;
    engine::MainThreadDispatcher::Post([pending, changed] { pending.Complete(changed); });
    return pending;
}

std::vector<std::string> FakeRemoteConfig::Keys() const {
    std::set<std::string> keys;
    for (auto& [key, value] : defaults_) keys.insert(key);
    for (auto& [key, value] : activated) keys.insert(key);
    return {keys.begin(), keys.end()};
}

std::string FakeRemoteConfig::GetValue(const std::string& key) const {
    if (auto found = activated.find(key); found != activated.end()) return found->second;
    if (auto found = defaults_.find(key); found != defaults_.end()) return found->second;
    return "";
}

}  // namespace platform
