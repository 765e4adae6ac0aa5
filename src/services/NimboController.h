#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Signal.h"
#include "platform/AnalyticsService.h"
#include "platform/DocumentStore.h"
#include "platform/RemoteConfigService.h"
#include "platform/SignInService.h"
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

// The game's controller of the cloud services: remote configuration, analytics forwarding, the
// anonymous sign-in and the player documents of collection "data".
// On start it registers its defaults, fetches the server's values with no caching and builds the key
// table once, whatever the outcome; readers use GetRemoteConfig, which falls back to their default.
// It signs in at the same time, reusing the user kept on the device.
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
    std::shared_ptr<platform::SignInService> signInService;
    std::shared_ptr<platform::DocumentStore> documentStore;

    // A user is signed in; set once, never cleared (signing out leaves it set).
    std::atomic<bool> authed{false};
    std::vector<platform::Document> data;        // documents read by GetData, best first
    std::optional<platform::Document> selfData;  // the player's document read by GetSelfData
    bool vormFetched = false;                    // GetData has finished
    bool vormSelfFetched = false;                // GetSelfData found the player's document

    // Collection of the player documents.
    static constexpr const char* kCollection = "data";

    // The defaults list of the settings' remote-configuration defaults, for the scene builders.
    static std::vector<DefaultNimboRemoteConfigItem> DefaultParamsFrom(const platform::Settings& settings);

    void Start() override;

    void InitRemoteConfig();
    void SetDefault();
    engine::Pending<platform::FetchStatus> FetchDataAsync();
    void FetchComplete();
    void GenerateKeys();

    // The sign-in service and the document store in use.
    platform::SignInService& auth() const;
    platform::DocumentStore& db() const;

    // Signs in anonymously, or reuses the user kept on the device.
    void InitAuth();
    // The signed-in user's id; none while nobody is signed in.
    std::optional<std::string> uid() const;
    // Forgets the user on this device (the next start makes a new one); authed stays set.
    // Bound to no key: Escape closes screens.
    void SignOut();

    // Replaces the player's document with map. callback (may be empty) runs only after a successful
    // write; the returned result completes either way, true after a successful write.
    engine::Pending<bool> SetData(const platform::Document& map, std::function<void()> callback = nullptr);
    // The ten best documents by score into data, then vormFetched.
    void GetData();
    // The player's own document into selfData, and vormSelfFetched when there is one.
    void GetSelfData();

    // The value under key parsed as JSON of T; defaultValue when absent, not ready or unparsable.
    template <class T>
    T GetRemoteConfig(const std::string& key, T defaultValue) const;
    // The value under key as it came, unparsed; null when absent.
    const std::string* RemoteConfigText(const std::string& key) const { return Find(key); }

    // Analytics, straight through to the service.
    using Parameter = std::pair<std::string, std::variant<std::string, double>>;
    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);
    void TrackEvent(const std::string& eventName, const std::string& parameterName, int parameterValue);
    void TrackEvent(const std::string& eventName, const std::vector<Parameter>& parameters);

private:
    platform::RemoteConfigService& RemoteConfig();
    platform::AnalyticsService& Analytics();
    void SignInComplete(const platform::SignInResult& result);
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
