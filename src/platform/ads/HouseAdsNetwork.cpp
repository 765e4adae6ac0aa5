/*
 * Plays the part of an ad network with timers and random draws instead of real requests. A
 * full-screen unit goes from LoadAd through FinishLoad to ShowAd, which opens a HouseAdScreen
 * whose callbacks become reward and hidden events. The banner has its own state and reload loop
 * and is painted through the host. Answers are queued with Later, so callers get their events
 * after the call returns. InitializeSdk has to finish before loads can succeed.
 */
#include "platform/ads/HouseAdsNetwork.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "platform/ads/AdPainter.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/HouseAdsHost.h"
#include "platform/ads/HouseNativeAdPlugin.h"

namespace platform {

// The generator is seeded from the member, not from the moved-from parameter. This relies on
// settings being declared before random_ in the class.
HouseAdsNetwork::HouseAdsNetwork(HouseAdsSettings houseSettings)
    : settings(std::move(houseSettings)), random_(settings.seed) {}

HouseAdsNetwork::~HouseAdsNetwork() {
    *alive_ = false;
    // The host is a separate object that outlives this one, so its callbacks, which hold a raw
    // this, are taken off here.
    if (HouseAdsHost* host = host_.Get()) {
        host->tick = nullptr;
        host->paint = nullptr;
    }
}

HouseAdsHost& HouseAdsNetwork::Host() {
    bool fresh = !host_;
    HouseAdsHost& host = HouseAdsHost::In(host_, "HouseAdsNetwork", 9000);
    if (fresh) {
        std::weak_ptr<bool> alive = alive_;
        host.paint = [this, alive](engine::Renderer& renderer) {
            if (alive.lock()) DrawBanner(renderer);
        };
    }
    return host;
}

// Every answer comes through here: on the main thread, in a later frame, and never after the
// network has gone.
void HouseAdsNetwork::Later(float seconds, std::function<void()> work) {
    // Pending work holds only a weak reference to the token. Once the network is destroyed the
    // lock fails and the work is dropped, which is what lets callers capture a plain this.
    std::weak_ptr<bool> alive = alive_;
    Host().After(seconds, [alive, work = std::move(work)] {
        if (auto token = alive.lock(); token && *token) work();
    });
}

bool HouseAdsNetwork::Chance(float probability) {
    // Rates of 0 and 1 are answered without a draw, so they do not advance random_. Moving a rate
    // off 0 or 1 therefore shifts the results of all later draws for the same seed.
    if (probability <= 0) return false;
    if (probability >= 1) return true;
    return std::uniform_real_distribution<float>(0, 1)(random_) < probability;
}

AdInfo HouseAdsNetwork::MakeInfo(AdFormat format, const std::string& unit) {
    AdInfo info;
    info.adUnitId = unit;
    info.adFormat = AdFormatName(format);
    info.networkName = settings.networkName;
    info.networkPlacement = "house-" + unit;
    // The counter rises with each call, including one made for a failed show, so creative ids are
    // unique within this network but can skip numbers between displayed ads.
    info.creativeId = fmt::format("house-creative-{}", ++creativeCounter_);
    info.revenue = settings.revenuePerImpression;
    info.revenuePrecision = "exact";
    info.latencyMillis = static_cast<long long>(settings.loadLatency * 1000);
    info.dspName = settings.networkName;
    return info;
}

void HouseAdsNetwork::InitializeSdk() {
    // A call after initialisation still gets its event, one frame later. A call during the delay
    // adds nothing, because the pending event will answer it too.
    if (initialized_) {
        Later(0, [this] { OnSdkInitializedEvent.Invoke(); });
        return;
    }
    if (initializing_) return;
    initializing_ = true;
    engine::Log::Debug("[HouseAds] initialising");
    Later(settings.initializeDelay, [this] {
        initializing_ = false;
        initialized_ = true;
        engine::Log::Debug("[HouseAds] initialised");
        OnSdkInitializedEvent.Invoke();
    });
}

void HouseAdsNetwork::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers) {
    testDevices_ = identifiers;
}

void HouseAdsNetwork::LoadAd(AdFormat format, const std::string& unit) {
    Unit& state = units_[unit];
    state.format = format;
    // A second request while loading or loaded is dropped without an event, so a caller must not
    // wait for one.
    if (state.loading || state.loaded) return;
    state.loading = true;
    // Readiness is judged at the time of the call: initialisation that completes during the wait
    // does not rescue this load.
    if (!initialized_) {
        Later(0, [this, unit] {
            Unit& failed = units_[unit];
            failed.loading = false;
            EventsOf(failed.format).OnAdLoadFailedEvent.Invoke(unit, AdError{-5, "not initialised"});
        });
        return;
    }
    Later(settings.loadLatency, [this, unit] { FinishLoad(unit); });
}

void HouseAdsNetwork::FinishLoad(const std::string& unit) {
    Unit& state = units_[unit];
    // Cleared before any event goes out, so a failure handler can call LoadAd again at once
    // without being turned away as still loading.
    state.loading = false;
    FullscreenAdEvents& events = EventsOf(state.format);
    // The failure draw comes first and the fill draw only if it passes. With a failure rate of 0.2
    // and a fill rate of 0.5, a load succeeds 0.8 * 0.5 = 40 percent of the time.
    if (Chance(settings.loadFailureRate)) {
        events.OnAdLoadFailedEvent.Invoke(unit, AdError{-1009, "network error"});
        return;
    }
    if (!Chance(settings.fillRate)) {
        events.OnAdLoadFailedEvent.Invoke(unit, AdError{204, "no fill"});
        return;
    }
    state.loaded = true;
    state.info = MakeInfo(state.format, unit);
    // Handlers get a copy, so one that shows and reloads the unit does not change the information
    // still being passed to the others.
    AdInfo info = state.info;
    events.OnAdLoadedEvent.Invoke(unit, info);
}

bool HouseAdsNetwork::IsAdReady(AdFormat, const std::string& unit) const {
    // Uses find rather than the index operator, so asking about an unknown unit does not create
    // it. The format plays no part: units are told apart by id alone.
    auto found = units_.find(unit);
    return found != units_.end() && found->second.loaded;
}

void HouseAdsNetwork::ShowAd(AdFormat format, const std::string& unit) {
    Unit& state = units_[unit];
    state.format = format;
    FullscreenAdEvents& events = EventsOf(format);
    // A failed show has to report ad information too, so a unit with nothing loaded gets some made
    // up on the spot.
    AdInfo info = state.loaded ? state.info : MakeInfo(format, unit);
    auto failDisplay = [this, &events, unit, info](int code, std::string message) {
        Later(0, [&events, unit, info, code, message] { events.OnAdDisplayFailedEvent.Invoke(unit, AdError{code, message}, info); });
    };
    if (!state.loaded) return failDisplay(-24, "ad not ready");
    // Checked before loaded is cleared, so an ad refused because another is up stays ready for a
    // later try. A display failure below does use the ad up.
    if (screen_) return failDisplay(-23, "another ad is showing");
    state.loaded = false;  // an ad shows once
    if (Chance(settings.displayFailureRate)) return failDisplay(-4205, "display failed");
    OpenScreen(state, unit);
    Later(0, [&events, unit, info] {
        events.OnAdDisplayedEvent.Invoke(unit, info);
        events.OnAdRevenuePaidEvent.Invoke(unit, info);
    });
}

void HouseAdsNetwork::OpenScreen(Unit& unit, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create("HouseAdScreen");
    engine::DontDestroyOnLoad(object);
    auto* screen = object->AddComponent<HouseAdScreen>();
    // Filling def after AddComponent is fine because the screen's OnEnable does not read it; the
    // values are first needed in Update and DrawOverlay.
    screen->def.format = unit.format;
    screen->def.unit = name;
    screen->def.autoClose = settings.autoClose;
    screen->def.autoCloseTime = settings.autoCloseTime;
    switch (unit.format) {
        case AdFormat::AppOpen: screen->def.closeTime = settings.appOpenCloseTime; break;
        case AdFormat::Rewarded:
            screen->def.closeTime = 0;  // may be closed at once, but then earns nothing
            screen->def.rewardTime = settings.rewardedWatchTime;
            break;
        default: screen->def.closeTime = settings.interstitialCloseTime; break;
    }
    FullscreenAdEvents& events = EventsOf(unit.format);
    AdInfo info = unit.info;
    std::weak_ptr<bool> alive = alive_;
    screen->onReward = [this, alive, &events, name, info] {
        // The screen can outlive the network, so the token is tested before Later is reached
        // through this.
        if (!alive.lock()) return;
        Later(0, [&events, name, info] { events.OnAdReceivedRewardEvent.Invoke(name, AdReward{"coins", 1}, info); });
    };
    screen->onClosed = [this, alive, &events, name, info] {
        if (!alive.lock()) return;
        Later(0, [&events, name, info] { events.OnAdHiddenEvent.Invoke(name, info); });
    };
    screen_ = screen;
    engine::Log::Info(fmt::format("[HouseAds] showing test {} ad {}", info.adFormat, name));
}

HouseAdScreen* HouseAdsNetwork::showing() const {
    // A screen that has closed but is still waiting to be destroyed counts as gone.
    HouseAdScreen* screen = screen_.Get();
    return screen && !screen->gameObject().IsDestroying() ? screen : nullptr;
}

// ---- banner ----------------------------------------------------------------------------------

void HouseAdsNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
    // Repeating the call for the same unit changes nothing, not even the position. Another unit
    // starts from a fresh state, hidden and without extras, and needs its own ShowBanner.
    if (banner_ && banner_->unit == unit) return;
    banner_ = std::make_unique<BannerState>();
    banner_->unit = unit;
    banner_->position = position;
    Host();
    LoadBanner();
}

void HouseAdsNetwork::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    if (banner_ && banner_->unit == unit) banner_->extras[key] = value;
}

void HouseAdsNetwork::LoadBanner() {
    // Each round waits for the latency, settles the load and then books the next round. With the
    // defaults of 0.5 and 30 seconds, results come 30.5 seconds apart. A failed reload leaves
    // loaded and info alone, so a banner already up stays up.
    Later(settings.loadLatency, [this] {
        if (!banner_) return;
        std::string unit = banner_->unit;
        if (!initialized_ || Chance(settings.loadFailureRate) || !Chance(settings.fillRate)) {
            Banner.OnAdLoadFailedEvent.Invoke(unit, AdError{204, "no fill"});
        } else {
            banner_->loaded = true;
            banner_->paid = false;
            banner_->info = MakeInfo(AdFormat::Banner, unit);
            AdInfo info = banner_->info;
            Banner.OnAdLoadedEvent.Invoke(unit, info);
            // The state is read again because a handler of the loaded event may have shown, hidden
            // or replaced the banner.
            if (banner_ && banner_->visible) PayBannerImpression();
        }
        // The banner refreshes by itself, loaded or not.
        Later(settings.bannerRefreshTime, [this] { LoadBanner(); });
    });
}

void HouseAdsNetwork::PayBannerImpression() {
    // Called after both a load and a show, so payment happens at whichever comes second. Hiding
    // and showing again pays nothing more until the next successful load clears paid.
    if (!banner_ || !banner_->loaded || banner_->paid) return;
    banner_->paid = true;
    std::string unit = banner_->unit;
    AdInfo info = banner_->info;
    Later(0, [this, unit, info] { Banner.OnAdRevenuePaidEvent.Invoke(unit, info); });
}

void HouseAdsNetwork::ShowBanner(const std::string& unit) {
    if (!banner_ || banner_->unit != unit) return;
    banner_->visible = true;
    PayBannerImpression();
}

void HouseAdsNetwork::HideBanner(const std::string& unit) {
    if (banner_ && banner_->unit == unit) banner_->visible = false;
}

bool HouseAdsNetwork::bannerVisible() const { return banner_ && banner_->loaded && banner_->visible; }

// A phone banner keeps its shape: its height follows the screen's width.
float HouseAdsNetwork::BannerHeight() { return std::max(50.f, std::min(engine::Screen::width() / 8.f, engine::Screen::height() * 0.07f));
}

void HouseAdsNetwork::DrawBanner(engine::Renderer& renderer) {
    if (!bannerVisible()) return;
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    // On a 1080 by 1920 screen this is the smaller of 135 and 134.4, so 134.4 pixels.
    float bannerHeight = BannerHeight();
    // Inside the safe area: under a notch, above a home bar.
    engine::ScreenRect safe = engine::Screen::safeArea();
    // The safe area is measured from the bottom of the screen but PixelRect from the top, hence
    // the flip. With height 1920, safe.y 60 and safe.height 1780, a top banner starts at 80 and a
    // bottom one of 134.4 at 1725.6.
    float top = banner_->position == BannerPosition::TopCenter ? height - safe.y - safe.height
                                                                : height - safe.y - bannerHeight;
    AdPainter painter(renderer);
    PixelRect box{0, top, width, bannerHeight};
    painter.Fill(box, engine::Color::Hex(0xfdf6e3));
    painter.Frame(box, 2, engine::Color::Hex(0xf2b134));
    painter.TextCentered("TEST AD - HOUSE BANNER", box, std::max(2.f, bannerHeight / 20), engine::Color::Hex(0x1f2a36));
}

// ---- debuggers -------------------------------------------------------------------------------

void HouseAdsNetwork::ShowMediationDebugger() {
    engine::Log::Info(fmt::format("[HouseAds] debugger: initialised {}, fill {}, latency {} s, display failures {}",
                                  initialized_, settings.fillRate, settings.loadLatency, settings.displayFailureRate));
    for (auto& [name, unit] : units_) {
        engine::Log::Info(fmt::format("[HouseAds] unit {} ({}): loading {}, loaded {}", name, AdFormatName(unit.format),
                                      unit.loading, unit.loaded));
    }
    if (banner_) {
        engine::Log::Info(fmt::format("[HouseAds] banner {}: loaded {}, visible {}", banner_->unit, banner_->loaded,
                                      banner_->visible));
    }
}

void HouseAdsNetwork::ShowCreativeDebugger() {
    if (HouseAdScreen* screen = showing()) {
        engine::Log::Info(fmt::format("[HouseAds] creative on screen: {} unit {}", AdFormatName(screen->def.format),
                                      screen->def.unit));
    } else {
        engine::Log::Info("[HouseAds] no creative on screen");
    }
}

void InstallHouseAds(const HouseAdsSettings& settings) {
    AdMediationService::Install(std::make_shared<HouseAdsNetwork>(settings));
    // The settings are captured by value because the factory can run long after the caller's
    // reference has ended.
    NativeAdPlugin::InstallFactory([settings] { return std::make_shared<HouseNativeAdPlugin>(settings); });
}

}  // namespace platform
