#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsControllerGate.h"
#include "ads/NativeAdData.h"
#include "engine/Sequence.h"
#include "platform/ads/AdInfo.h"
#include "platform/ads/AttributionService.h"
#include "round/Singleton.h"
#include "services/AdConfigParam.h"

namespace engine {
class Random;
}
namespace platform {
class AdMediationService;
class NativeAdPlugin;
struct Settings;
}  // namespace platform

class NativeAdItem;

// Owns all advertising: keeps app-open, interstitial and rewarded ads loaded with a bounded retry,
// shows them under the remote time gaps, keeps a small stock of native ads for screen elements
// and the collapsible ad, and reports paid impressions. Every show answers through a bool
// callback: true when the ad was shown and closed (rewarded: when the reward was earned).
class AdsController : public Singleton<AdsController> {
public:
    using AdCallback = std::function<void(bool)>;

    // ---- scene settings ----
    std::string appOpenIdAndroid;
    std::string bannerIdAndroid;
    std::string interstitialIdAndroid;
    std::string rewardedIdAndroid;
    std::string nativeIdAndroid;
    std::string appOpenIdIOS;        // never read
    std::string bannerIdIOS;         // never read
    std::string interstitialIdIOS;   // never read
    std::string rewardedIdIOS;       // never read
    std::string nativeIdIOS;         // never read
    std::string attributionAppToken; // secret: handed to the attribution service, never logged
    platform::AttributionEnvironment attributionEnvironment = platform::AttributionEnvironment::Sandbox;
    platform::AttributionLogLevel attributionLogLevel = platform::AttributionLogLevel::Info;
    bool isTestAds = false;          // every unit replaced by its test identifier

    // Services; the installed ones when left empty.
    std::shared_ptr<platform::AdMediationService> mediationService;
    std::shared_ptr<platform::AttributionService> attributionService;
    // The bait draw of the collapsible ad; null: the world's random source.
    engine::Random* randomSource = nullptr;

    // The advertising fields of the scene settings record.
    void ApplySettings(const platform::Settings& settings);

    // ---- constants ----
    static constexpr int maxAppOpenAttempt = 5;
    static constexpr int maxInterstitialAttempt = 5;
    static constexpr int maxRewardedAttempt = 5;
    static constexpr int maxNativeToLoad = 2;
    static constexpr float appOpenWaitTime = 5;
    static constexpr float interstitialWaitTime = 5;
    static constexpr float rewardedWaitTime = 5;
    static constexpr float nativeWaitTime = 5;
    static constexpr const char* TestAppOpenId = "TEST_APP_OPEN_ANDROID";
    static constexpr const char* TestBannerId = "TEST_BANNER_ANDROID";
    static constexpr const char* TestInterstitialId = "TEST_INTERSTITIAL_ANDROID";

    // ---- run-time state ----
    int appOpenAttempt = 0;
    int interstitialAttempt = 0;
    int rewardedAttempt = 0;
    int nativeAttempt = 0;
    bool isLoadingAppOpen = false;
    bool isLoadingInterstitial = false;
    bool isLoadingRewarded = false;
    bool isLoadingNative = false;
    bool isClaimRewarded = false;
    float timeShowAppOpen = 0;       // game-clock seconds
    float timeShowInterstitial = 0;
    float timeShowCollapse = 0;
    bool isInitialized = false;
    bool isBannerShown = false;      // shown at least once; hiding does not clear it
    bool isAnyAdShowing = false;
    std::string gaid;
    std::string idfv;
    int showInterstitialCount = 0;
    AdCallback appOpenCallback;
    AdCallback interstitialCallback;
    AdCallback rewardedCallback;
    bool enableTestAd = false;
    std::vector<NativeAdData> nativeAdDatas;  // a stack: back() is the newest
    std::shared_ptr<platform::NativeAdPlugin> nativeAdPlugin;
    int collapseBaitAttempt = 0;
    int collapseAdId = 0;

    // The live controller, without creating one.
    static AdsController* Find();

    // ---- unit identifiers in use ----
    std::string AppOpenId() const;
    std::string BannerId() const;
    std::string InterstitialId() const;
    std::string RewardedId() const;
    std::string NativeId() const;

    // ---- properties ----
    ::AdConfigParam AdConfigParam() const;  // read afresh from remote configuration
    std::vector<std::string> TestDevices() const;
    bool IsTestDevice() const;
    bool IsInitialized() const { return isInitialized; }
    bool IsBannerShown() const { return isBannerShown; }
    const std::string& GAID() const { return gaid; }
    const std::string& IDFV() const { return idfv; }
    int ShowInterstitialCount() const { return showInterstitialCount; }

    // ---- showing ----
    void ShowAppOpen(AdCallback callback = nullptr);
    void ShowInterstitial(AdCallback callback = nullptr);
    void ShowRewarded(AdCallback callback = nullptr);
    bool IsInterstitialReady() const;
    bool IsRewardedReady() const;
    bool IsAppOpenReady() const;
    bool CanShowAppOpen() const;
    bool CanShowInterstitial() const;
    void ClearAdsTime();
    void ResetAdsTime(bool setAdShowing);
    void ShowBanner();
    void HideBanner();

    // ---- set-up and loading ----
    void InitializeAds();
    void LoadAppOpen();
    void LoadInterstitial();
    void LoadRewarded();
    void ResetEverything();
    // The overlay's "Kova Initialize SDK" button.
    void InitializeSdkManually();

    // ---- mediation events ----
    void AppOpen_OnAdLoadedEvent(const std::string& unit, const platform::AdInfo& info);
    void AppOpen_OnAdLoadFailedEvent(const std::string& unit, const platform::AdError& error);
    void AppOpen_OnAdDisplayFailedEvent(const std::string& unit, const platform::AdError& error, const platform::AdInfo& info);
    void AppOpen_OnAdHiddenEvent(const std::string& unit, const platform::AdInfo& info);
    void Interstitial_OnAdLoadedEvent(const std::string& unit, const platform::AdInfo& info);
    void Interstitial_OnAdLoadFailedEvent(const std::string& unit, const platform::AdError& error);
    void Interstitial_OnAdDisplayFailedEvent(const std::string& unit, const platform::AdError& error, const platform::AdInfo& info);
    void Interstitial_OnAdHiddenEvent(const std::string& unit, const platform::AdInfo& info);
    void Rewarded_OnAdLoadedEvent(const std::string& unit, const platform::AdInfo& info);
    void Rewarded_OnAdLoadFailedEvent(const std::string& unit, const platform::AdError& error);
    void Rewarded_OnAdDisplayFailedEvent(const std::string& unit, const platform::AdError& error, const platform::AdInfo& info);
    void Rewarded_OnAdHiddenEvent(const std::string& unit, const platform::AdInfo& info);
    void Rewarded_OnAdReceivedRewardEvent(const std::string& unit, const platform::AdReward& reward, const platform::AdInfo& info);
    void Banner_OnAdLoadedEvent(const std::string& unit, const platform::AdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& unit, const platform::AdInfo& info);

    // ---- native ads and the collapsible ad ----
    void InitializeNative();
    void LoadNative();
    bool IsNativeReady() const { return !nativeAdDatas.empty(); }
    void ShowNative(NativeAdItem* adItem);
    bool CanShowCollapse() const;
    void ShowCollapse();
    void RemoveUsedNative(int id);

    // ---- plug-in messages ----
    void OnGetGAID(const std::string& advertisingId);
    void OnGetIDFV(const std::string& vendorId);
    void OnGetNativeAd(const std::string& json);
    void OnCompleLoadNativeAd(const std::string& done);
    void OnNativeAdRevenue(const std::string& json);
    void OnCollapseAdClose(const std::string& ignored);
    void OnReceiveMessage(const std::string& text);

    // ---- engine hooks ----
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Fullscreen;
    Fullscreen Slot(platform::AdFormat format);

    platform::AdMediationService& Mediation() const;
    platform::AttributionService& Attribution() const;
    float Now() const;

    engine::Sequence StartSequenceSteps();
    engine::Sequence RetryLoad(platform::AdFormat format, float seconds);
    engine::Sequence RefillNative(float seconds);
    engine::Sequence ShowNativeWhenStocked(engine::Ref<NativeAdItem> adItem);

    void LoadFullscreen(platform::AdFormat format);
    void OnFullscreenLoaded(platform::AdFormat format);
    void OnFullscreenLoadFailed(platform::AdFormat format);
    void SubscribeInitializeAds();
    void BindFullscreenHandlers(platform::AdFormat format);
    void BindBannerHandlers();
    void InitializeAttribution();
    void SetBothMoments(float moment);
    void Answer(const AdCallback& callback, const char* format, const char* outcome, bool shown);
    void Unbind();

    AdsControllerGate gate_{*this};
    std::vector<std::function<void()>> unbinders_;
    bool initializeSubscribed_ = false;
    bool boundAppOpen_ = false;
    bool boundInterstitial_ = false;
    bool boundRewarded_ = false;
    bool boundBanner_ = false;
    bool collapseShowing_ = false;
    int sceneListener_ = 0;
    std::shared_ptr<bool> overlayPending_ = std::make_shared<bool>(false);
    // IsTestDevice's last answer and what it was worked out from: asked every frame, and working
    // it out parses the list.
    struct TestDeviceAnswer {
        bool known = false;
        std::string gaid;
        bool listed = false;   // the list is in the remote configuration
        std::string list;      // its text
        bool answer = false;
    };
    mutable TestDeviceAnswer testDevice_;
};
