/*
 * Drives ads from start-up to revenue reporting. A start sequence waits for the remote config and
 * the advertising identifier, then starts the mediation service, whose initialized event leads to
 * InitializeAds. App-open, interstitial and rewarded ads share one load, retry and event-binding
 * path, while native ads come through a plug-in and wait in a small stock that the collapsible ad
 * also draws on. Shows are held back by time gaps and by isAnyAdShowing, which the close and
 * failure handlers must release. Event handlers hold a Ref to the controller and do nothing once
 * it is gone.
 */
#include "ads/AdsController.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdRevenueReporter.h"
#include "ads/AdsDebugOverlay.h"
#include "ads/NativeAdBridge.h"
#include "ads/NativeAdItem.h"
#include "ads/NoAdsCheck.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/Screen.h"
#include "platform/Settings.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/NativeAdPlugin.h"
#include "services/NimboController.h"

using platform::AdFormat;

namespace {

const char* kPrefix = "[KOVA AdsController] ";

// The controller's step-by-step story: detail, printed with --verbose.
void Say(const std::string& text) { engine::Log::Debug(kPrefix + text); }

const char* TraceName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "app_open";
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Native: return "native";
    }
    return "unknown";
}

void TraceLoad(AdFormat format, const char* outcome) {
    engine::Trace::Emit("ad_load", {{"format", TraceName(format)}, {"outcome", outcome}});
}

// The format is text because the collapsible ad is traced as "collapse", a name TraceName does not
// produce.
void TraceRequest(const char* format) { engine::Trace::Emit("ad_request", {{"format", format}, {"outcome", "requested"}}); }

// The outcome tells the reason and shown tells what the caller was answered: a rewarded ad closed
// early has been on screen, yet is traced with shown false.
void TraceShown(const char* format, const char* outcome, bool shown) {
    engine::Trace::Emit("ad", {{"format", format}, {"outcome", outcome}, {"shown", shown}});
}

// The screen point of an element: interface elements (under an overlay such as a canvas) are
// placed in screen pixels already; world objects go through the main camera.
engine::Vec2 ScreenPointOf(engine::GameObject& object) {
    engine::Vec3 world = object.transform().position();
    // The walk starts at the object itself and climbs to the root, so an overlay on any ancestor
    // is enough to take the position as pixels.
    for (engine::Transform* node = &object.transform(); node; node = node->parent()) {
        for (auto& component : node->gameObject().components()) {
            if (dynamic_cast<engine::OverlayDrawer*>(component.get())) return {world.x, world.y};
        }
    }
    if (engine::Camera* camera = engine::Camera::main()) return camera->WorldToScreenPoint(world);
    return {world.x, world.y};
}

}  // namespace

// The per-format fields of the three full-screen formats, so their load and retry share code.
struct AdsController::Fullscreen {
    // These two are references into the controller, so changes made through a Fullscreen returned
    // by value still reach the real counter and flag. The other members are copies taken when Slot
    // runs.
    int& attempt;
    bool& loading;
    int maxAttempt;
    float waitTime;
    const char* name;  // as the log lines say it
    std::string unit;
};

// A format other than AppOpen or Rewarded gets the interstitial's slot, so banner and native must
// not be passed here: they would change the interstitial's counter and flag.
AdsController::Fullscreen AdsController::Slot(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return {appOpenAttempt, isLoadingAppOpen, maxAppOpenAttempt, appOpenWaitTime, "App Open", AppOpenId()};
        case AdFormat::Rewarded:
            return {rewardedAttempt, isLoadingRewarded, maxRewardedAttempt, rewardedWaitTime, "Rewarded", RewardedId()};
        default:
            return {interstitialAttempt, isLoadingInterstitial, maxInterstitialAttempt, interstitialWaitTime,
                    "Interstitial", InterstitialId()};
    }
}

void AdsController::ApplySettings(const platform::Settings& settings) {
    appOpenIdAndroid = settings.appOpenIdAndroid;
    bannerIdAndroid = settings.bannerIdAndroid;
    interstitialIdAndroid = settings.interstitialIdAndroid;
    rewardedIdAndroid = settings.rewardedIdAndroid;
    nativeIdAndroid = settings.nativeIdAndroid;
    appOpenIdIOS = settings.appOpenIdIOS;
    bannerIdIOS = settings.bannerIdIOS;
    interstitialIdIOS = settings.interstitialIdIOS;
    rewardedIdIOS = settings.rewardedIdIOS;
    nativeIdIOS = settings.nativeIdIOS;
    isTestAds = settings.isTestAds;
    attributionAppToken = settings.attributionToken;
    attributionEnvironment = platform::ParseAttributionEnvironment(settings.attributionEnvironment);
    attributionLogLevel = platform::ParseAttributionLogLevel(settings.attributionLogLevel);
}

// Falls back to searching the current world when no instance is registered. The result is null
// when there is no world or it holds no controller, so callers must check it.
AdsController* AdsController::Find() {
    if (AdsController* registered = _instance.Get()) return registered;
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<AdsController>() : nullptr;
}

// ---- identifiers and properties ----------------------------------------------------------------

std::string AdsController::AppOpenId() const { return isTestAds ? TestAppOpenId : appOpenIdAndroid; }
std::string AdsController::BannerId() const { return isTestAds ? TestBannerId : bannerIdAndroid; }
std::string AdsController::InterstitialId() const { return isTestAds ? TestInterstitialId : interstitialIdAndroid; }
// Rewarded and native have no test units of their own: they borrow the interstitial's.
std::string AdsController::RewardedId() const { return isTestAds ? TestInterstitialId : rewardedIdAndroid; }
std::string AdsController::NativeId() const { return isTestAds ? TestInterstitialId : nativeIdAndroid; }

::AdConfigParam AdsController::AdConfigParam() const {
    return NimboController::Instance()->GetRemoteConfig<::AdConfigParam>("AdConfigParam", ::AdConfigParam{});
}

std::vector<std::string> AdsController::TestDevices() const {
    return NimboController::Instance()->GetRemoteConfig<std::vector<std::string>>("TestDevices", {});
}

bool AdsController::IsTestDevice() const {
    // Until OnGetGAID has delivered an identifier, the device does not count as a test device.
    if (gaid.empty()) return false;
    const std::string* list = NimboController::Instance()->RemoteConfigText("TestDevices");
    // LateUpdate asks this each frame, so the last answer is kept and the list is parsed again
    // only when the identifier or the raw config text has changed. The listed flag keeps a missing
    // list apart from one whose text is empty.
    TestDeviceAnswer& last = testDevice_;
    if (last.known && last.gaid == gaid && last.listed == (list != nullptr) && (!list || last.list == *list))
        return last.answer;
    auto devices = TestDevices();
    last = {true, gaid, list != nullptr, list ? *list : std::string(), false};
    // The comparison is exact, so an identifier written in another letter case does not match.
    last.answer = std::find(devices.begin(), devices.end(), gaid) != devices.end();
    return last.answer;
}

// A service set on the controller wins over the installed one. The choice is made on each call,
// but handlers stay with the service they were bound to, so mediationService has to be in place
// before the first subscription.
platform::AdMediationService& AdsController::Mediation() const {
    return mediationService ? *mediationService : platform::AdMediationService::Installed();
}

platform::AttributionService& AdsController::Attribution() const {
    return attributionService ? *attributionService : platform::AttributionService::Installed();
}

float AdsController::Now() const { return engine::Time::time(); }

// ---- lifecycle ---------------------------------------------------------------------------------

void AdsController::Awake() {
    Singleton<AdsController>::Awake();
    // AdsGate holds a pointer to a member of this object, which is why OnDestroy has to take it
    // back.
    AdsGate::Set(&gate_);
}

void AdsController::Start() { StartSequence(StartSequenceSteps()); }

engine::Sequence AdsController::StartSequenceSteps() {
    Say("Waiting for Nimbo Remote Config...");
    // The plug-in is connected before the first wait, so the receiver is in place before SetGaid
    // is called.
    if (!nativeAdPlugin) nativeAdPlugin = NativeAdBridge::Create(*this);
    else NativeAdBridge::Connect(*nativeAdPlugin, *this);
    // IsTestDevice below reads the remote config, so it must not run before the keys are there.
    co_await engine::Wait::Until([] { return NimboController::Instance()->keysGenerated; });

    Say("Initializing Sdk");
    if (nativeAdPlugin) NativeAdBridge::SetGaid(*nativeAdPlugin);
    // Without a plug-in, or without an identifier, this waits for ever and no ads start.
    co_await engine::Wait::Until([this] { return !gaid.empty(); });

    // A test device is started by hand from the overlay.
    if (!IsTestDevice()) {
        // Subscribing comes first so that an initialized event raised during InitializeSdk is not
        // missed.
        SubscribeInitializeAds();
        Mediation().InitializeSdk();
    }
    // The listener may fire before the ads are set up, for instance on a test device nobody has
    // started yet; ResetEverything returns at once in that case.
    sceneListener_ = engine::SceneManager::AddActiveSceneChangedListener(
        [self = engine::Ref<AdsController>(this)](engine::Scene*, engine::Scene*) {
            if (AdsController* live = self.Get()) live->ResetEverything();
        });
}

void AdsController::OnDestroy() {
    if (sceneListener_) engine::SceneManager::RemoveActiveSceneChangedListener(sceneListener_);
    sceneListener_ = 0;
    Unbind();
    // The gate is cleared only if it is still this controller's, so one installed later by another
    // controller survives.
    if (&AdsGate::Current() == &gate_) AdsGate::Set(nullptr);
    if (nativeAdPlugin) nativeAdPlugin->SetMessageReceiver(nullptr);
}

void AdsController::OnApplicationPause(bool paused) {
    // Returning to the foreground asks for an app-open ad, with nobody to answer. When the return
    // comes from another ad that is still marked as showing, CanShowAppOpen refuses it.
    if (!paused && isInitialized) ShowAppOpen(nullptr);
}

void AdsController::LateUpdate() {
    if (!IsTestDevice()) return;
    AdsDebugOverlay::Request(engine::Ref<AdsController>(this), overlayPending_);
}

void AdsController::SubscribeInitializeAds() {
    if (initializeSubscribed_) return;
    initializeSubscribed_ = true;
    // The pointer is captured rather than looked up again, so the handler is removed from the same
    // service it was added to. That service must outlive the controller.
    platform::AdMediationService* service = &Mediation();
    engine::Ref<AdsController> self(this);
    int id = service->OnSdkInitializedEvent.Add([self] {
        if (AdsController* live = self.Get()) live->InitializeAds();
    });
    unbinders_.push_back([service, id] { service->OnSdkInitializedEvent.Remove(id); });
}

void AdsController::InitializeSdkManually() {
    // The test identifiers are handed over before InitializeSdk, so they are known when the
    // service starts.
    if (enableTestAd) Mediation().SetTestDeviceAdvertisingIdentifiers(TestDevices());
    SubscribeInitializeAds();
    Mediation().InitializeSdk();
}

// This is for teardown only: the bound and subscribed flags stay set, so a later bind call would
// return without adding the handlers again.
void AdsController::Unbind() {
    for (auto& unbind : unbinders_) unbind();
    unbinders_.clear();
}

// ---- set-up ------------------------------------------------------------------------------------

void AdsController::InitializeAds() {
    // The service may report more than once (a second press of the overlay's button).
    if (isInitialized) return;
    Say("Initializing Ads");
    ::AdConfigParam config = AdConfigParam();

    LoadAppOpen();
    BindFullscreenHandlers(AdFormat::AppOpen);
    // Starting at minus the gap makes the first show possible at once. With a gap of 30, at time 0
    // the elapsed time is 0 - (-30) = 30, which is not below 30. The interstitial and collapse
    // moments work the same way.
    timeShowAppOpen = static_cast<float>(-config.appOpenGap);

    Mediation().CreateBanner(BannerId(), platform::BannerPosition::BottomCenter);
    Mediation().SetBannerExtraParameter(BannerId(), "adaptive_banner", "true");
    BindBannerHandlers();

    LoadInterstitial();
    BindFullscreenHandlers(AdFormat::Interstitial);
    timeShowInterstitial = static_cast<float>(-config.interGap);

    InitializeNative();

    LoadRewarded();
    BindFullscreenHandlers(AdFormat::Rewarded);

    InitializeAttribution();
    // Set last, so that neither a return to the foreground nor a scene change acts on a
    // half-finished set-up.
    isInitialized = true;
}

void AdsController::BindFullscreenHandlers(AdFormat format) {
    // One flag per format keeps a repeated call from adding handlers twice, which would report the
    // same revenue twice.
    bool& bound = format == AdFormat::AppOpen ? boundAppOpen_ : format == AdFormat::Rewarded ? boundRewarded_ : boundInterstitial_;
    if (bound) return;
    bound = true;
    platform::AdMediationService* service = &Mediation();
    platform::FullscreenAdEvents& events = service->EventsOf(format);
    engine::Ref<AdsController> self(this);
    using Info = const platform::AdInfo&;
    using Error = const platform::AdError&;
    using Unit = const std::string&;

    using Loaded = void (AdsController::*)(Unit, Info);
    using Failed = void (AdsController::*)(Unit, Error);
    using DisplayFailed = void (AdsController::*)(Unit, Error, Info);
    // The interstitial's handlers are the starting values and the other two formats replace them,
    // so the lambdas below are written once. The hidden handler shares the Loaded type because
    // both take a unit and an AdInfo.
    Loaded loaded = &AdsController::Interstitial_OnAdLoadedEvent;
    Failed failed = &AdsController::Interstitial_OnAdLoadFailedEvent;
    DisplayFailed displayFailed = &AdsController::Interstitial_OnAdDisplayFailedEvent;
    Loaded hidden = &AdsController::Interstitial_OnAdHiddenEvent;
    if (format == AdFormat::AppOpen) {
        loaded = &AdsController::AppOpen_OnAdLoadedEvent;
        failed = &AdsController::AppOpen_OnAdLoadFailedEvent;
        displayFailed = &AdsController::AppOpen_OnAdDisplayFailedEvent;
        hidden = &AdsController::AppOpen_OnAdHiddenEvent;
    } else if (format == AdFormat::Rewarded) {
        loaded = &AdsController::Rewarded_OnAdLoadedEvent;
        failed = &AdsController::Rewarded_OnAdLoadFailedEvent;
        displayFailed = &AdsController::Rewarded_OnAdDisplayFailedEvent;
        hidden = &AdsController::Rewarded_OnAdHiddenEvent;
    }

    int loadedId = events.OnAdLoadedEvent.Add([self, loaded](Unit unit, Info info) {
        if (AdsController* live = self.Get()) (live->*loaded)(unit, info);
    });
    int failedId = events.OnAdLoadFailedEvent.Add([self, failed](Unit unit, Error error) {
        if (AdsController* live = self.Get()) (live->*failed)(unit, error);
    });
    int displayFailedId = events.OnAdDisplayFailedEvent.Add([self, displayFailed](Unit unit, Error error, Info info) {
        if (AdsController* live = self.Get()) (live->*displayFailed)(unit, error, info);
    });
    int hiddenId = events.OnAdHiddenEvent.Add([self, hidden](Unit unit, Info info) {
        if (AdsController* live = self.Get()) (live->*hidden)(unit, info);
    });
    int revenueId = events.OnAdRevenuePaidEvent.Add([self](Unit unit, Info info) {
        if (AdsController* live = self.Get()) live->OnAdRevenuePaidEvent(unit, info);
    });
    // Zero stands for no reward handler added, and the unbinder skips the removal then.
    int rewardId = 0;
    if (format == AdFormat::Rewarded) {
        rewardId = events.OnAdReceivedRewardEvent.Add([self](Unit unit, const platform::AdReward& reward, Info info) {
            if (AdsController* live = self.Get()) live->Rewarded_OnAdReceivedRewardEvent(unit, reward, info);
        });
    }
    // The events are captured by reference, so the service that owns them must still exist when
    // Unbind runs.
    unbinders_.push_back([&events, loadedId, failedId, displayFailedId, hiddenId, revenueId, rewardId] {
        events.OnAdLoadedEvent.Remove(loadedId);
        events.OnAdLoadFailedEvent.Remove(failedId);
        events.OnAdDisplayFailedEvent.Remove(displayFailedId);
        events.OnAdHiddenEvent.Remove(hiddenId);
        events.OnAdRevenuePaidEvent.Remove(revenueId);
        if (rewardId) events.OnAdReceivedRewardEvent.Remove(rewardId);
    });
}

// Revenue from the banner goes to the same handler as that of the full-screen formats. The load
// event is what puts the banner on screen, so no caller has to show it first.
void AdsController::BindBannerHandlers() {
    if (boundBanner_) return;
    boundBanner_ = true;
    platform::BannerAdEvents& events = Mediation().Banner;
    engine::Ref<AdsController> self(this);
    int loadedId = events.OnAdLoadedEvent.Add([self](const std::string& unit, const platform::AdInfo& info) {
        if (AdsController* live = self.Get()) live->Banner_OnAdLoadedEvent(unit, info);
    });
    int revenueId = events.OnAdRevenuePaidEvent.Add([self](const std::string& unit, const platform::AdInfo& info) {
        if (AdsController* live = self.Get()) live->OnAdRevenuePaidEvent(unit, info);
    });
    unbinders_.push_back([&events, loadedId, revenueId] {
        events.OnAdLoadedEvent.Remove(loadedId);
        events.OnAdRevenuePaidEvent.Remove(revenueId);
    });
}

void AdsController::InitializeAttribution() {
    platform::AttributionConfig config;
    config.appToken = attributionAppToken;
    config.environment = attributionEnvironment;
    config.logLevel = attributionLogLevel;
    // The token stays out of the log.
    Say(fmt::format("Initializing attribution ({})", platform::AttributionEnvironmentName(config.environment)));
    Attribution().Initialize(config);
}

// ---- loading with bounded retry ------------------------------------------------------------------

void AdsController::LoadAppOpen() { LoadFullscreen(AdFormat::AppOpen); }
void AdsController::LoadInterstitial() { LoadFullscreen(AdFormat::Interstitial); }
void AdsController::LoadRewarded() { LoadFullscreen(AdFormat::Rewarded); }

void AdsController::LoadFullscreen(AdFormat format) {
    Fullscreen slot = Slot(format);
    // The limit admits six requests: the counter is checked before it is raised.
    if (Mediation().IsAdReady(format, slot.unit) || slot.loading || slot.attempt > slot.maxAttempt) return;
    // The flag and the counter are set before LoadAd, so an answer that arrives during that call
    // finds them up to date and is not overwritten afterwards.
    slot.loading = true;
    ++slot.attempt;
    TraceLoad(format, "requested");
    Mediation().LoadAd(format, slot.unit);
    Say(fmt::format("Loading {}", slot.name));
}

void AdsController::OnFullscreenLoaded(AdFormat format) {
    Fullscreen slot = Slot(format);
    Say(fmt::format("{} loading successed", slot.name));
    slot.loading = false;
    // A success gives the next load its full number of attempts again.
    slot.attempt = 0;
    TraceLoad(format, "loaded");
}

void AdsController::OnFullscreenLoadFailed(AdFormat format) {
    Fullscreen slot = Slot(format);
    Say(fmt::format("{} loading failed", slot.name));
    slot.loading = false;
    TraceLoad(format, "failed");
    // The wait grows with the attempts made: with a waitTime of 2, the first failure waits 2
    // seconds, the second 4 and the third 6. Once the limit is passed, the delayed LoadFullscreen
    // returns without a request, and loading rests until ResetEverything clears the counter.
    StartSequence(RetryLoad(format, static_cast<float>(slot.attempt) * slot.waitTime));
}

engine::Sequence AdsController::RetryLoad(AdFormat format, float seconds) {
    co_await engine::Wait::Realtime(seconds);  // the game's time scale does not hold retries back
    LoadFullscreen(format);
}

void AdsController::ResetEverything() {
    if (!isInitialized) return;
    // Pending retries and native refills are dropped here, because the loads below replace them;
    // elements still waiting for a native ad stop waiting too. The loading flags are left alone,
    // so a request already under way is not sent a second time.
    StopAllSequences();
    appOpenAttempt = 0;
    interstitialAttempt = 0;
    rewardedAttempt = 0;
    nativeAttempt = 0;
    LoadAppOpen();
    LoadInterstitial();
    LoadRewarded();
    LoadNative();
}

// ---- gates and shows -----------------------------------------------------------------------------

bool AdsController::IsInterstitialReady() const { return Mediation().IsAdReady(AdFormat::Interstitial, InterstitialId()); }
bool AdsController::IsRewardedReady() const { return Mediation().IsAdReady(AdFormat::Rewarded, RewardedId()); }
bool AdsController::IsAppOpenReady() const { return Mediation().IsAdReady(AdFormat::AppOpen, AppOpenId()); }

// The gap is over once the elapsed time equals it: with a gap of 30 and the last moment at 100, a
// show is refused at 129 and possible at 130. The config is read on each call, so a changed gap
// applies at once.
bool AdsController::CanShowAppOpen() const {
    if (Now() - timeShowAppOpen < static_cast<float>(AdConfigParam().appOpenGap)) return false;
    if (!IsAppOpenReady()) return false;
    return !isAnyAdShowing;
}

bool AdsController::CanShowInterstitial() const {
    if (Now() - timeShowInterstitial < static_cast<float>(AdConfigParam().interGap)) return false;
    if (!IsInterstitialReady()) return false;
    return !isAnyAdShowing;
}

// App-open and interstitial share their moments, so showing or closing either one, or a rewarded
// ad, restarts both gaps.
void AdsController::SetBothMoments(float moment) {
    timeShowAppOpen = moment;
    timeShowInterstitial = moment;
}

void AdsController::ClearAdsTime() {
    ::AdConfigParam config = AdConfigParam();
    // Unlike ResetAdsTime, which starts both gaps afresh, this makes them count as already over.
    timeShowAppOpen = static_cast<float>(-config.appOpenGap);
    timeShowInterstitial = static_cast<float>(-config.interGap);
}

void AdsController::ResetAdsTime(bool setAdShowing) {
    SetBothMoments(Now());
    // Despite the parameter's name, true clears the showing flag; false leaves it as it is.
    if (setAdShowing) isAnyAdShowing = false;
}

void AdsController::Answer(const AdCallback& callback, const char* format, const char* outcome, bool shown) {
    // The trace is written before the callback runs, so events caused by the callback come after
    // this one in the trace.
    TraceShown(format, outcome, shown);
    AdCallback call = callback;  // the callback may start another show, which replaces the field
    if (call) call(shown);
}

void AdsController::ShowAppOpen(AdCallback callback) {
    TraceRequest("app_open");
    // A refusal answers the new caller directly and leaves appOpenCallback untouched, so the
    // caller of an ad still on screen keeps its answer. ShowInterstitial does the same.
    if (!CanShowAppOpen()) return Answer(callback, "app_open", "refused", false);
    Mediation().ShowAd(AdFormat::AppOpen, AppOpenId());
    appOpenCallback = std::move(callback);
    isAnyAdShowing = true;
    SetBothMoments(Now());
}

void AdsController::ShowInterstitial(AdCallback callback) {
    TraceRequest("interstitial");
    if (!CanShowInterstitial()) return Answer(callback, "interstitial", "refused", false);
    Mediation().ShowAd(AdFormat::Interstitial, InterstitialId());
    interstitialCallback = std::move(callback);
    isAnyAdShowing = true;
    SetBothMoments(Now());
    // Counts the shows handed to the service, including those that later fail to display; refused
    // requests are not counted.
    ++showInterstitialCount;
}

void AdsController::ShowRewarded(AdCallback callback) {
    TraceRequest("rewarded");
    // Being loaded is the only condition: neither the gaps nor isAnyAdShowing is consulted, though
    // the show restarts both gaps for the other formats.
    if (!IsRewardedReady()) {
        Answer(callback, "rewarded", "not_loaded", false);
        NoAdsCheck::Instance()->Show();
        return;
    }
    Mediation().ShowAd(AdFormat::Rewarded, RewardedId());
    rewardedCallback = std::move(callback);
    // Cleared for each show, so a reward from an earlier ad cannot be claimed again.
    isClaimRewarded = false;
    isAnyAdShowing = true;
    SetBothMoments(Now());
}

void AdsController::ShowBanner() {
    Mediation().ShowBanner(BannerId());
    isBannerShown = true;
    TraceShown("banner", "shown", true);
}

void AdsController::HideBanner() { Mediation().HideBanner(BannerId()); }

// ---- mediation events ----------------------------------------------------------------------------

void AdsController::AppOpen_OnAdLoadedEvent(const std::string&, const platform::AdInfo&) { OnFullscreenLoaded(AdFormat::AppOpen); }
void AdsController::AppOpen_OnAdLoadFailedEvent(const std::string&, const platform::AdError&) {
    OnFullscreenLoadFailed(AdFormat::AppOpen);
}
void AdsController::Interstitial_OnAdLoadedEvent(const std::string&, const platform::AdInfo&) {
    OnFullscreenLoaded(AdFormat::Interstitial);
}
void AdsController::Interstitial_OnAdLoadFailedEvent(const std::string&, const platform::AdError&) {
    OnFullscreenLoadFailed(AdFormat::Interstitial);
}
void AdsController::Rewarded_OnAdLoadedEvent(const std::string&, const platform::AdInfo&) { OnFullscreenLoaded(AdFormat::Rewarded); }
void AdsController::Rewarded_OnAdLoadFailedEvent(const std::string&, const platform::AdError&) {
    OnFullscreenLoadFailed(AdFormat::Rewarded);
}

void AdsController::AppOpen_OnAdHiddenEvent(const std::string&, const platform::AdInfo&) {
    LoadAppOpen();
    // The moments were set when the ad appeared and are set again now, so the gap counts from
    // closing. An ad opened at 100 and closed at 130 with a gap of 30 holds the next one back
    // until 160.
    SetBothMoments(Now());
    isAnyAdShowing = false;
    Answer(appOpenCallback, "app_open", "closed", true);
}

void AdsController::AppOpen_OnAdDisplayFailedEvent(const std::string&, const platform::AdError&, const platform::AdInfo&) {
    LoadAppOpen();
    // An ad that failed to display restarts the gaps as well, so the next request is not let
    // through straight after the failure.
    SetBothMoments(Now());
    isAnyAdShowing = false;
    Answer(appOpenCallback, "app_open", "display_failed", false);
}

// The state is settled before the caller hears back, so a caller that shows another ad from its
// callback is not undone by this handler.
void AdsController::Interstitial_OnAdHiddenEvent(const std::string&, const platform::AdInfo&) {
    LoadInterstitial();
    SetBothMoments(Now());
    isAnyAdShowing = false;
    Answer(interstitialCallback, "interstitial", "closed", true);
}

void AdsController::Interstitial_OnAdDisplayFailedEvent(const std::string&, const platform::AdError&,
                                                        const platform::AdInfo&) {
    LoadInterstitial();
    SetBothMoments(Now());
    isAnyAdShowing = false;
    Answer(interstitialCallback, "interstitial", "display_failed", false);
}

void AdsController::Rewarded_OnAdReceivedRewardEvent(const std::string&, const platform::AdReward&, const platform::AdInfo&) {
    // The caller is not told yet. Rewarded_OnAdHiddenEvent reads this flag and gives the answer,
    // so the reward event has to arrive before the hidden event.
    isClaimRewarded = true;
}

void AdsController::Rewarded_OnAdHiddenEvent(const std::string&, const platform::AdInfo&) {
    LoadRewarded();
    SetBothMoments(Now());
    isAnyAdShowing = false;
    Answer(rewardedCallback, "rewarded", isClaimRewarded ? "rewarded" : "closed_early", isClaimRewarded);
}

void AdsController::Rewarded_OnAdDisplayFailedEvent(const std::string&, const platform::AdError&, const platform::AdInfo&) {
    LoadRewarded();
    SetBothMoments(Now());
    isAnyAdShowing = false;
    Answer(rewardedCallback, "rewarded", "display_failed", false);
}

void AdsController::Banner_OnAdLoadedEvent(const std::string&, const platform::AdInfo&) {
    // A refresh while the collapsible ad is up must not put the banner over it.
    if (collapseShowing_) return;
    ShowBanner();
}

void AdsController::OnAdRevenuePaidEvent(const std::string&, const platform::AdInfo& info) {
    // Banner, full-screen and native revenue all end here, so a change to the report affects each
    // of them.
    AdRevenueReporter::Report(info, Attribution(), *NimboController::Instance());
}

// ---- native ads ----------------------------------------------------------------------------------

void AdsController::InitializeNative() {
    ::AdConfigParam config = AdConfigParam();
    if (!config.showNative && !config.showCollapse) return;
    timeShowCollapse = static_cast<float>(-config.collapseGap);
    if (!nativeAdPlugin) {
        engine::Log::Error("nativeAdPlugin is still null after initialization!");
        return;
    }
    NativeAdBridge::InitializePlugin(*nativeAdPlugin, NativeId(), engine::Screen::height());
    LoadNative();
}

void AdsController::LoadNative() {
    // The stock is kept at two: a load starts with none or one in hand and not with two. The flag
    // allows one request at a time, and OnCompleLoadNativeAd lowers it.
    if (isLoadingNative || nativeAdDatas.size() > 1 || !AdConfigParam().showNative || !nativeAdPlugin) return;
    isLoadingNative = true;
    ++nativeAttempt;
    TraceLoad(AdFormat::Native, "requested");
    NativeAdBridge::LoadNativeAd(*nativeAdPlugin);
}

void AdsController::OnGetNativeAd(const std::string& json) {
    std::optional<NativeAdData> data = NativeAdData::FromJson(json);
    if (!data) {
        engine::Log::Warning(std::string(kPrefix) + "dropped a native ad that does not parse");
        return;
    }
    Say("Native Ad Json Data: " + data->ToJson());
    // This only fills the stock. The request itself ends with OnCompleLoadNativeAd, which also
    // decides whether to load more.
    nativeAdDatas.push_back(*data);
}

void AdsController::OnCompleLoadNativeAd(const std::string& done) {
    std::string answer = done;
    // Lower-casing lets "True" and "true" count alike.
    std::transform(answer.begin(), answer.end(), answer.begin(), [](unsigned char c) { return std::tolower(c); });
    // Lowered before the answer is checked, so an unreadable answer does not block later loads.
    // Such an answer schedules no refill itself; the next call to LoadNative starts again.
    isLoadingNative = false;
    if (answer != "true" && answer != "false") {
        engine::Log::Warning(std::string(kPrefix) + "native load answer '" + done + "' is neither true nor false");
        return;
    }
    TraceLoad(AdFormat::Native, answer == "true" ? "loaded" : "failed");
    if (answer == "true") nativeAttempt = 0;
    if (nativeAdDatas.size() > 1) return;
    // After a success the counter is 0, so the next load follows without a wait until two ads are
    // in stock. With nativeWaitTime at 5, the first failure waits 5 seconds and the second 10,
    // while a seventh would give 35 and is cut to 30. Only the wait is bounded, not the number of
    // tries.
    float wait = std::min(static_cast<float>(nativeAttempt) * nativeWaitTime, 30.f);
    StartSequence(RefillNative(wait));
}

engine::Sequence AdsController::RefillNative(float seconds) {
    if (seconds > 0) co_await engine::Wait::Seconds(seconds);  // game time, unlike the full-screen retries
    LoadNative();
}

void AdsController::ShowNative(NativeAdItem* adItem) {
    if (!adItem || !AdConfigParam().showNative) return;
    // The element is passed as a Ref because it may be destroyed during the wait, which can last
    // any length of time.
    StartSequence(ShowNativeWhenStocked(engine::Ref<NativeAdItem>(adItem)));
}

engine::Sequence AdsController::ShowNativeWhenStocked(engine::Ref<NativeAdItem> adItem) {
    // Another waiting element may take the ad first; then wait for the next one.
    do {
        co_await engine::Wait::Until([this] { return !nativeAdDatas.empty(); });
    } while (nativeAdDatas.empty());
    NativeAdItem* item = adItem.Get();
    if (!item || !item->gameObject().activeInHierarchy()) co_return;  // the ad stays in stock
    // The newest ad is taken first, and it leaves the stock before it is shown, so no other
    // element can get the same one.
    NativeAdData ad = nativeAdDatas.back();
    nativeAdDatas.pop_back();
    item->data = ad;
    item->adLoaded = true;
    engine::Vec2 point = ScreenPointOf(item->gameObject());
    if (nativeAdPlugin) NativeAdBridge::ShowNativeAd(*nativeAdPlugin, ad.id, point.x, point.y, "w25");
    TraceShown("native", "shown", true);
    // One ad has just left the stock, so a replacement is requested now.
    LoadNative();
    engine::Log::Info(fmt::format("[KOVA AdsController]Show Native {0} {1}", engine::Screen::width(), engine::Screen::height()));
}

bool AdsController::CanShowCollapse() const {
    ::AdConfigParam config = AdConfigParam();
    // The collapsible ad has a gap of its own, which the full-screen formats neither restart nor
    // consult.
    if (Now() - timeShowCollapse < static_cast<float>(config.collapseGap)) return false;
    if (nativeAdDatas.empty()) return false;
    return config.showCollapse;
}

void AdsController::ShowCollapse() {
    TraceRequest("collapse");
    if (!CanShowCollapse() || !nativeAdPlugin) {
        TraceShown("collapse", "refused", false);
        return;
    }
    HideBanner();
    // From here until OnCollapseAdClose, app-open and interstitial requests are refused, and a
    // banner refresh stays hidden.
    isAnyAdShowing = true;
    collapseShowing_ = true;
    NativeAdData ad = nativeAdDatas.back();
    nativeAdDatas.pop_back();
    collapseAdId = ad.id;

    ++collapseBaitAttempt;
    engine::Random& random = randomSource ? *randomSource : engine::Random::Current();
    float draw = random.RangeFloat(0, 1);
    // The chance grows with each show that draws no bait: with a baitRate of 0.2 it is 0.2, then
    // 0.4, then 0.6. A hit sets the counter back to 0, so the next show starts at 0.2 again.
    // Setting randomSource replaces the shared generator for this draw.
    bool bait = draw < AdConfigParam().baitRate * static_cast<float>(collapseBaitAttempt);
    if (bait) collapseBaitAttempt = 0;

    NativeAdBridge::ShowCollapseAd(*nativeAdPlugin, ad.id, bait);
    TraceShown("collapse", bait ? "shown_bait" : "shown", true);
    LoadNative();
}

void AdsController::OnCollapseAdClose(const std::string&) {
    collapseShowing_ = false;
    ShowBanner();
    // The collapse gap counts from closing, not from showing. The app-open and interstitial
    // moments are not touched here.
    timeShowCollapse = Now();
    isAnyAdShowing = false;
}

void AdsController::RemoveUsedNative(int id) {
    // Only the plug-in's copy is released; the ad already left nativeAdDatas when it was shown.
    if (nativeAdPlugin) NativeAdBridge::RemoveUsedNativeAd(*nativeAdPlugin, id);
}

// ---- other plug-in messages ----------------------------------------------------------------------

void AdsController::OnGetGAID(const std::string& advertisingId) { gaid = advertisingId; }

void AdsController::OnGetIDFV(const std::string& vendorId) {
    idfv = vendorId;
    engine::Log::Debug("IDFV: " + vendorId);
}

void AdsController::OnNativeAdRevenue(const std::string& json) {
    std::optional<platform::AdInfo> info = AdRevenueReporter::FromNativeJson(json);
    if (!info) {
        engine::Log::Warning(std::string(kPrefix) + "dropped a native revenue message that does not parse");
        return;
    }
    // From here a native impression is reported exactly like one from the mediation service.
    OnAdRevenuePaidEvent(info->adUnitId, *info);
}

void AdsController::OnReceiveMessage(const std::string& text) {
    engine::Log::Info("[KOVA AdsController][iOS Native Plugin] " + text);
}
