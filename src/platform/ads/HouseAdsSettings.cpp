/*
 * Builds the ad settings by copying scene values over a default-made struct, so fields not
 * assigned here, such as loadFailureRate and seed, keep their defaults.
 */
#include "platform/ads/HouseAdsSettings.h"

#include "platform/Settings.h"

namespace platform {

HouseAdsSettings HouseAdsSettings::From(const Settings& settings) {
    HouseAdsSettings house;
    house.fillRate = settings.houseAdsFillRate;
    house.loadLatency = settings.houseAdsLatency;
    house.displayFailureRate = settings.houseAdsDisplayFailureRate;
    house.initializeDelay = settings.houseAdsInitializeDelay;
    house.rewardedWatchTime = settings.houseAdsWatchTime;
    house.autoClose = settings.houseAdsAutoClose;
    return house;
}

}  // namespace platform
