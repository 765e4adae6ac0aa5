/*
 * Requests an ad on activation, once the controller is ready, and gives it back by data.id on
 * deactivation if one was placed.
 */
#include "ads/NativeAdItem.h"

#include "ads/AdsController.h"

void NativeAdItem::ShowNative(const NativeAdData& ad) {
    data = ad;
    adLoaded = true;
}

void NativeAdItem::OnEnable() { StartSequence(AskWhenReady()); }

engine::Sequence NativeAdItem::AskWhenReady() {
    co_await engine::Wait::Until([this] {
        AdsController* ads = AdsController::Find();
        return ads && ads->isInitialized && (!waitBanner || ads->isBannerShown);
    });
    // Looked up afresh after the wait rather than kept across it; without a controller no request
    // is made.
    if (AdsController* ads = AdsController::Find()) ads->ShowNative(this);
}

void NativeAdItem::OnDisable() {
    // adLoaded stays set: the next activation places a new ad over data.
    if (!adLoaded) return;
    if (AdsController* ads = AdsController::Find()) ads->RemoveUsedNative(data.id);
}
