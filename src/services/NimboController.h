#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/Signal.h"
#include "platform/AnalyticsService.h"
#include "platform/RemoteConfigService.h"
#include "platform/Settings.h"
#include "round/Singleton.h"
#include "services/AdConfigParam.h"

// One built-in remote-configuration default (scene data).
struct DefaultNimboRemoteConfigItem {
    std::string key;
    std::string value;
};

// Raised once the key table has been built.
using OnGeneratedKeysDelegate = engine::Signal<>;

// The game's controller of the cloud services: remote configuration and analytics forwarding.
// On start it registers its defaults, fetches the server's values with no caching and builds the key
// table once, whatever the outcome; readers use GetRemoteConfig, which falls back to their default.
class NimboController : public Singleton<NimboController> {
public:
    // Set in the scene: the built-in defaults. Empty means nothing is registered or fetched.
    std::vector<DefaultNimboRemoteConfigItem> defaultParams;
    // The key table: every key known after the fetch, with its value as text.
    std::map<std::string, std::string> remoteConfigs;
    OnGeneratedKeysDelegate OnGeneratedKeys;
    bool keysGenerated = false;

    // Set in the scene; the installed platform services when left empty.
    std::shared_ptr<platform::RemoteConfigService> remoteConfigService;
    std::shared_ptr<platform::AnalyticsService> analyticsService;

    // The defaults list of the settings' remote-configuration defaults, for the scene builders.
    static std::vector<DefaultNimboRemoteConfigItem> DefaultParamsFrom(const platform::Settings& settings);

    void Start() override;

    void InitRemoteConfig();
    void SetDefault();
    engine::Pending<platform::FetchStatus> FetchDataAsync();
    void FetchComplete();
    void GenerateKeys();

    // Sign-in and the cloud documents start here; they come with the leaderboard's client.
    void InitAuth();

    // The value under key parsed as JSON of T; defaultValue when absent, not ready or unparsable.
    template <class T>
    T GetRemoteConfig(const std::string& key, T defaultValue) const;

    // Analytics, straight through to the service.
    using Parameter = std::pair<std::string, std::variant<std::string, double>>;
    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);
    void TrackEvent(const std::string& eventName, const std::string& parameterName, int parameterValue);
    void TrackEvent(const std::string& eventName, const std::vector<Parameter>& parameters);

private:
    platform::RemoteConfigService& RemoteConfig();
    platform::AnalyticsService& Analytics();
    const std::string* Find(const std::string& key) const;
};

template <>
bool NimboController::GetRemoteConfig<bool>(const std::string& key, bool defaultValue) const;
template <>
int NimboController::GetRemoteConfig<int>(const std::string& key, int defaultValue) const;
template <>
std::vector<std::string> NimboController::GetRemoteConfig<std::vector<std::string>>(
    const std::string& key, std::vector<std::string> defaultValue) const;
template <>
AdConfigParam NimboController::GetRemoteConfig<AdConfigParam>(const std::string& key, AdConfigParam defaultValue) const;
