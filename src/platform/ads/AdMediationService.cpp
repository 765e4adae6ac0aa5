/*
 * Picks the event set of a full-screen ad format and holds the one mediation service of the
 * process, built on first request.
 */
#include "platform/ads/AdMediationService.h"

#include "platform/Settings.h"
#include "platform/ads/HouseAdsNetwork.h"

namespace platform {

namespace {
std::shared_ptr<AdMediationService>& InstalledAdMediationService() {
    static std::shared_ptr<AdMediationService> service;
    return service;
}
}  // namespace

FullscreenAdEvents& AdMediationService::EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return AppOpen;
        case AdFormat::Rewarded: return Rewarded;
        // Banner and Native also end up here and get the interstitial events.
        default: return Interstitial;
    }
}

AdMediationService& AdMediationService::Installed() {
    auto& service = InstalledAdMediationService();
    // The shared settings are converted only here, so they must be filled before the first call.
    if (!service) service = std::make_shared<HouseAdsNetwork>(HouseAdsSettings::From(Settings::Shared()));
    return *service;
}

void AdMediationService::Install(std::shared_ptr<AdMediationService> service) { InstalledAdMediationService() = std::move(service); }

}  // namespace platform
