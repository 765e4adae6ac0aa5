#pragma once
#include <string>

namespace platform {

enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded, Native };

// The mediation service's format names, as its ad information reports them.
const char* AdFormatName(AdFormat format);

// What the mediation service reports about one ad (loaded, shown or paid for).
struct AdInfo {
    std::string adUnitId;
    std::string adFormat;          // "APPOPEN", "BANNER", "INTER", "REWARDED", "NATIVE"
    std::string networkName;       // the network that filled the ad
    std::string networkPlacement;  // the network's own placement name
    std::string placement;         // the game's placement name; empty when none was given
    std::string creativeId;
    double revenue = 0;            // US dollars for this impression
    std::string revenuePrecision;  // "exact", "estimated" or "undefined"
    std::string waterfallInfo;
    long long latencyMillis = 0;   // load time
    std::string dspName;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

}  // namespace platform
