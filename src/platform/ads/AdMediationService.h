#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdInfo.h"

namespace platform {

// The events of one full-screen format (app-open, interstitial, rewarded).
struct FullscreenAdEvents {
    AdEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    AdEvent<const std::string&, const AdError&> OnAdLoadFailedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    AdEvent<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
    AdEvent<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;  // rewarded only
    AdEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

struct BannerAdEvents {
    AdEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    AdEvent<const std::string&, const AdError&> OnAdLoadFailedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

enum class BannerPosition { BottomCenter, TopCenter };

// The ad-mediation service. Every event is raised on the main thread, never from inside the call
// that caused it.
class AdMediationService {
public:
    // The fixed name of this mediation service, as analytics and attribution know it.
    static constexpr const char* PlatformName = "Kova";

    virtual ~AdMediationService() = default;

    AdEvent<> OnSdkInitializedEvent;
    FullscreenAdEvents AppOpen;
    FullscreenAdEvents Interstitial;
    FullscreenAdEvents Rewarded;
    BannerAdEvents Banner;

    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    // Devices that are always served test ads.
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers) = 0;

    // App-open, interstitial and rewarded.
    virtual void LoadAd(AdFormat format, const std::string& unit) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& unit) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& unit) = 0;

    // The banner loads and refreshes by itself once created; each load raises its loaded event.
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual void ShowMediationDebugger() {}
    virtual void ShowCreativeDebugger() {}

    FullscreenAdEvents& EventsOf(AdFormat format);

    // The service the game uses; the house-ads network when none was installed.
    static AdMediationService& Installed();
    static void Install(std::shared_ptr<AdMediationService> service);
};

}  // namespace platform
