#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct Settings;

// The knobs of the house-ads network and the native-ad plug-in stand-in, so that every path
// (no fill, slow loads, display failures, revenue) can be played by hand and tested.
struct HouseAdsSettings {
    float fillRate = 1;                  // chance that a load finds an ad, 0..1
    float loadLatency = 0.5f;            // real seconds a load takes
    float loadFailureRate = 0;           // chance that a load fails with a network error, 0..1
    float displayFailureRate = 0;        // chance that a show fails to display, 0..1
    float initializeDelay = 0.2f;        // real seconds until the network reports it is initialised
    double revenuePerImpression = 0.0012;  // US dollars paid for each impression
    float interstitialCloseTime = 3;     // seconds before an interstitial may be closed
    float rewardedWatchTime = 5;         // seconds of watching before a rewarded ad grants its reward
    float appOpenCloseTime = 0;          // seconds before the app-open card may be closed
    float autoCloseTime = 3;             // app-open card and collapsible ad: seconds shown when closing by themselves
    float bannerRefreshTime = 30;        // real seconds between banner reloads
    bool autoClose = false;              // full-screen ads close by themselves once watched (headless runs)
    std::uint32_t seed = 7;              // the network's own draws (fill, failures); the game's are untouched
    std::string networkName = "HouseAds";  // network named in the ad information

    // The house-ads fields of the scene settings; the rest keep the defaults above.
    static HouseAdsSettings From(const Settings& settings);
};

}  // namespace platform
