#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "engine/storage/Preferences.h"
#include "platform/RemoteConfigService.h"

namespace platform {

// Remote configuration over the services' GET /v1/config, which answers {"entries": {key: text}}.
// Activated values are stored in the preferences store, so the next start begins with them.
class DesktopRemoteConfig : public RemoteConfigService {
public:
    // url is asked afresh at every fetch (the settings may change until then).
    DesktopRemoteConfig(engine::Preferences& preferences, std::function<std::string()> url);

    engine::Pending<bool> SetDefaults(const RemoteConfigDefaults& defaults) override;
    engine::Pending<FetchStatus> Fetch(double minimumCacheAge) override;
    FetchStatus LastFetchStatus() const override { return status_; }
    engine::Pending<bool> Activate() override;
    std::vector<std::string> Keys() const override;
    std::string GetValue(const std::string& key) const override;

    // The preference key of the activated values (a JSON object of texts).
    static constexpr const char* kActivatedKey = "platform.remoteConfig.activated";

    // The key table of an answer; nullopt when the answer is not one.
    static std::optional<std::map<std::string, std::string>> ReadEntries(const std::string& body);

private:
    void LoadActivated();
    void Finish(engine::Pending<FetchStatus> pending, FetchStatus status);

    engine::Preferences& preferences_;
    std::function<std::string()> url_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> activated_;
    std::optional<std::map<std::string, std::string>> fetched_;  // not yet activated
    FetchStatus status_ = FetchStatus::Failure;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>();  // answers after destruction are dropped
};

}  // namespace platform
