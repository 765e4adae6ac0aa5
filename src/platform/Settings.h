#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/net/WebRequest.h"

namespace platform {

// The four local midnights of the season windows, unix seconds.
struct SeasonWindows {
    std::int64_t halloweenStart = 0;
    std::int64_t halloweenEnd = 0;
    std::int64_t christmasStart = 0;
    std::int64_t christmasEnd = 0;
};

// Every scene setting of the game in one record: defaults here, overrides from `--set key=value`
// (Set/Apply), secrets from the environment (LoadEnvironment). Keys are the field names.
struct Settings {
    // Online services
    std::string servicesBaseUrl;          // "http://127.0.0.1:PORT" of the services; empty = no services (offline)
    std::string probeUrl;                 // connectivity probe page; empty = base + "/probe"
    std::string geolocationUrl;           // geolocation answer; empty = base + "/json.gp"
    std::string leaderboardUrl;           // leaderboard list; empty = base + "/"
    std::string remoteConfigUrl;          // remote-configuration key table; empty = base + "/v1/config"
    std::string analyticsUrl;             // analytics ingestion; empty = base + "/v1/events"
    std::string servicesConfigFile;       // embedded services: operator's key-table file; empty = empty table
    std::string servicesDatabase;         // embedded services: SQLite file; empty = "services.sqlite" in the data dir
    std::string servicesCountry = "US";   // embedded services: two-letter country of the geolocation answer

    // Web
    float webConnectTimeout = 5;          // seconds to reach a server
    float webTotalTimeout = 10;           // seconds for one whole exchange
    int webMaxResponseBytes = 1 << 20;    // longer answers count as failures (bytes)

    // Store
    // store link = prefix + package identifier; a web page on the desktop ("market://details?id=" on a phone)
    std::string storeLinkPrefix = "https://play.google.com/store/apps/details?id=";
    std::string packageIdentifier = "studio.tofu.hop";     // the app's store identifier

    // Advertising (the house-ads network stands in for the mediation service)
    std::string appOpenIdAndroid = "tofuhop-app-open";
    std::string bannerIdAndroid = "tofuhop-banner";
    std::string interstitialIdAndroid = "tofuhop-interstitial";
    std::string rewardedIdAndroid = "tofuhop-rewarded";
    std::string nativeIdAndroid = "tofuhop-native";
    std::string appOpenIdIOS = "tofuhop-ios-app-open";      // never read
    std::string bannerIdIOS = "tofuhop-ios-banner";         // never read
    std::string interstitialIdIOS = "tofuhop-ios-interstitial";  // never read
    std::string rewardedIdIOS = "tofuhop-ios-rewarded";     // never read
    std::string nativeIdIOS = "tofuhop-ios-native";         // never read
    bool isTestAds = false;               // every unit identifier replaced by a test identifier
    float houseAdsFillRate = 1;           // chance that a load finds an ad, 0..1
    float houseAdsLatency = 0.5f;         // seconds a load takes
    float houseAdsDisplayFailureRate = 0; // chance that a show fails to display, 0..1
    float houseAdsInitializeDelay = 0.2f; // seconds until the network reports it is initialised
    float houseAdsWatchTime = 5;          // seconds a rewarded ad must run before its reward
    bool houseAdsAutoClose = false;       // full-screen test ads close by themselves once watched (headless)

    // Attribution
    std::string attributionToken;         // secret: only from TOFUHOP_ATTRIBUTION_TOKEN; never logged
    std::string attributionEnvironment = "sandbox";  // sandbox or production
    std::string attributionLogLevel = "info";        // verbose, debug, info, warn, error, assert or suppress

    // Remote configuration defaults, registered with the service in this order
    std::vector<std::pair<std::string, std::string>> remoteConfigDefaults = {
        {"AdConfigParam",
         R"({"interGap":25,"appOpenGap":20,"collapseGap":20,"blockCount":20,"showNative":false,"showCollapse":false,"baitRate":0})"},
        {"TestDevices", "[]"},
        {"RankingFetchTime", "0"},
        {"RestrictedAge", "false"},
    };

    // Screen: a simulated notch and home bar, pixels cut off each edge of the window
    float safeAreaTop = 0;
    float safeAreaBottom = 0;
    float safeAreaLeft = 0;
    float safeAreaRight = 0;

    // Which seasons run: "off" (both windows in the past), "calendar" (every year: Halloween
    // 10 October - 1 November, Christmas 10 December - 6 January), "halloween" or "christmas"
    // (that season runs from now for the next 14 days).
    std::string season = "off";
    // Season window edges as local date-times ("2026-10-01T00:00:00"); each one set replaces that
    // edge of the window the season setting gives.
    std::string halloweenStartTime;
    std::string halloweenEndTime;
    std::string christmasStartTime;
    std::string christmasEndTime;

    // Derived addresses: the explicit setting, else the services base plus the path; empty when
    // neither is set (every request to it then fails, as offline).
    std::string ProbeUrl() const;
    std::string GeolocationUrl() const;
    std::string LeaderboardUrl() const;
    std::string RemoteConfigUrl() const;
    std::string AnalyticsUrl() const;
    // Always under the services base: sign-in, the document collections and the own-rank query.
    std::string SignInUrl() const;
    std::string DocumentsUrl() const;
    std::string RankUrl() const;
    engine::WebOptions WebOptions() const;
    std::string StoreLink() const { return storeLinkPrefix + packageIdentifier; }
    SeasonWindows Seasons(const engine::Clock& clock) const;
    // True when the season setting or a window edge differs from the shipped windows.
    bool SeasonsSet() const;

    // One override. False, with a log line saying why, for an unknown key or an unusable value;
    // the setting then keeps its value. "remoteConfigDefault.<Key>" sets (or adds) one default.
    bool Set(const std::string& key, const std::string& value);
    // "key=value", as given to --set.
    bool Apply(const std::string& assignment);
    // Secrets from the environment: TOFUHOP_ATTRIBUTION_TOKEN.
    void LoadEnvironment();

    // Every key Set accepts, with a one-line description, for --help.
    static std::vector<std::pair<std::string, std::string>> Keys();

    // The settings of this process: the app fills them before building scenes.
    static Settings& Shared();
};

}  // namespace platform
