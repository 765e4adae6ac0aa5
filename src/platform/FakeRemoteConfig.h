#pragma once
#include <map>
#include <optional>

#include "platform/RemoteConfigService.h"

namespace platform {

// A remote-configuration double for tests: the "server" is a map, the outcome of the next fetch
// is chosen, and a fetch can be held back until ReleaseFetch. Completions come on the next frame.
class FakeRemoteConfig : public RemoteConfigService {
public:
    std::map<std::string, std::string> serverValues;   // what a successful fetch brings
    FetchStatus nextFetchStatus = FetchStatus::Success;
    bool holdFetches = false;                          // fetches stay pending until ReleaseFetch

    int setDefaultsCalls = 0;
    int fetchCalls = 0;
    int activateCalls = 0;
    double lastMinimumCacheAge = -1;
    RemoteConfigDefaults lastDefaults;
    std::map<std::string, std::string> activated;      // survives as long as the double does

    engine::Pending<bool> SetDefaults(const RemoteConfigDefaults& defaults) override;
    engine::Pending<FetchStatus> Fetch(double minimumCacheAge) override;
    FetchStatus LastFetchStatus() const override { return status_; }
    engine::Pending<bool> Activate() override;
    std::vector<std::string> Keys() const override;
    std::string GetValue(const std::string& key) const override;

    void ReleaseFetch();

private:
    void Deliver();

    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::optional<engine::Pending<FetchStatus>> held_;
    FetchStatus status_ = FetchStatus::Failure;
};

}  // namespace platform
