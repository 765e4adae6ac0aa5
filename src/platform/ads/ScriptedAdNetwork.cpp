/*
 * Records the calls made on it and keeps a loaded flag for each full-screen format, while the test
 * plays the network's side by raising events. A load goes into loads; then FinishLoad, called by
 * the test or posted when answerLoads is set, updates the flag and raises the result. ShowAd
 * clears the flag and raises nothing; Reward, Close and FailDisplay raise what follows. Those
 * events take their unit from the newest load of the format, so a load has to come first.
 */
#include "platform/ads/ScriptedAdNetwork.h"

#include "engine/MainThreadDispatcher.h"
#include "engine/Time.h"

namespace platform {

namespace {
AdInfo InfoFor(const std::string& unit, AdFormat format) {
    AdInfo info;
    info.adUnitId = unit;
    info.adFormat = AdFormatName(format);
    info.networkName = "Scripted";
    return info;
}
}  // namespace

void ScriptedAdNetwork::LoadAd(AdFormat format, const std::string& unit) {
    loads.push_back({format, unit, engine::Time::unscaledTime()});
    if (answerLoads) {
        bool success = *answerLoads;
        // The outcome is copied now, so a later change of answerLoads does not alter an answer
        // already queued. The lambda holds this, so the object has to live until it runs.
        engine::MainThreadDispatcher::Post([this, format, success] { FinishLoad(format, success); });
    }
}

bool ScriptedAdNetwork::IsAdReady(AdFormat format, const std::string&) const {
    // The unit is ignored: readiness is kept per format. The cast is needed because Loaded hands
    // out a writable reference; here it is only read.
    return const_cast<ScriptedAdNetwork*>(this)->Loaded(format);
}

void ScriptedAdNetwork::ShowAd(AdFormat format, const std::string& unit) {
    shows.push_back({format, unit, engine::Time::unscaledTime()});
    Loaded(format) = false;
}

void ScriptedAdNetwork::CreateBanner(const std::string& unit, BannerPosition) { bannerCalls.push_back("create " + unit); }

void ScriptedAdNetwork::SetBannerExtraParameter(const std::string&, const std::string& key, const std::string& value) {
    bannerCalls.push_back("extra " + key + "=" + value);
}

void ScriptedAdNetwork::CompleteInitialization() {
    initialized = true;
    OnSdkInitializedEvent.Invoke();
}

void ScriptedAdNetwork::FinishLoad(AdFormat format, bool success) {
    std::string unit = UnitOf(format);
    if (format == AdFormat::Banner) {
        if (success) Banner.OnAdLoadedEvent.Invoke(unit, InfoFor(unit, format));
        else Banner.OnAdLoadFailedEvent.Invoke(unit, AdError{204, "no fill"});
        // Banners have no loaded flag; without this return the default case of Loaded would mark
        // the interstitial as ready.
        return;
    }
    if (success) {
        // Set before the event, so a handler that asks IsAdReady at once gets true.
        Loaded(format) = true;
        EventsOf(format).OnAdLoadedEvent.Invoke(unit, InfoFor(unit, format));
    } else {
        EventsOf(format).OnAdLoadFailedEvent.Invoke(unit, AdError{204, "no fill"});
    }
}

void ScriptedAdNetwork::Reward(AdFormat format) {
    std::string unit = UnitOf(format);
    EventsOf(format).OnAdReceivedRewardEvent.Invoke(unit, AdReward{"coins", 1}, InfoFor(unit, format));
}

void ScriptedAdNetwork::Close(AdFormat format) {
    std::string unit = UnitOf(format);
    EventsOf(format).OnAdHiddenEvent.Invoke(unit, InfoFor(unit, format));
}

void ScriptedAdNetwork::FailDisplay(AdFormat format) {
    std::string unit = UnitOf(format);
    Loaded(format) = false;
    EventsOf(format).OnAdDisplayFailedEvent.Invoke(unit, AdError{-1, "display failed"}, InfoFor(unit, format));
}

void ScriptedAdNetwork::PayImpression(AdFormat format, const AdInfo& info) {
    if (format == AdFormat::Banner) {
        Banner.OnAdRevenuePaidEvent.Invoke(info.adUnitId, info);
    } else {
        EventsOf(format).OnAdRevenuePaidEvent.Invoke(info.adUnitId, info);
    }
}

int ScriptedAdNetwork::LoadCount(AdFormat format) const {
    int count = 0;
    for (auto& request : loads) count += request.format == format;
    return count;
}

const std::string& ScriptedAdNetwork::LastUnit(AdFormat format) const {
    // Gives the returned reference something lasting to point at when no load matches.
    static const std::string none;
    for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
        if (it->format == format) return it->unit;
    }
    return none;
}

bool& ScriptedAdNetwork::Loaded(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return appOpenLoaded_;
        case AdFormat::Rewarded: return rewardedLoaded_;
        default: return interstitialLoaded_;
    }
}

std::string ScriptedAdNetwork::UnitOf(AdFormat format) const {
    for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
        if (it->format == format) return it->unit;
    }
    return "";
}

}  // namespace platform
