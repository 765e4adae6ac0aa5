/*
 * Unfolds and folds a native ad element by animating its vertical scale, while its active flag
 * decides whether it is present. Showing activates it before the animation; closing deactivates it
 * only after.
 */
#include "ads/FakeCollapsibleBanner.h"

#include <algorithm>

#include "ads/AdsController.h"
#include "ads/NativeAdItem.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"

void FakeCollapsibleBanner::Awake() {
    Singleton<FakeCollapsibleBanner>::Awake();
    if (engine::IsLive(nativeAd)) nativeAd->gameObject().SetActive(false);
    if (engine::IsLive(btnClose)) {
        engine::Ref<FakeCollapsibleBanner> self(this);
        // The button holds a checked reference, so a click after this object is gone does nothing.
        btnClose->onClick.AddListener([self] {
            if (FakeCollapsibleBanner* live = self.Get()) live->CloseNativeAd();
        });
    }
}

void FakeCollapsibleBanner::SetScaleY(float y, float z) {
    if (engine::IsLive(nativeAd)) nativeAd->transform().SetLocalScale({1, y, z});
}

void FakeCollapsibleBanner::ShowNativeAd() {
    // Our canvases always draw in screen space over the camera, so _canvas needs no camera here.
    AdsController* ads = AdsController::Find();
    if (!ads || !ads->IsNativeReady() || !engine::IsLive(nativeAd)) return;
    // Flattened before activation, so the element never appears at full size before unfolding.
    SetScaleY(0, 0);
    nativeAd->gameObject().SetActive(true);  // its own activation asks for an ad too
    StartSequence(IEAdjustNativeAdScale(0.1f, false, nullptr));
    ads->ShowNative(nativeAd);
}

void FakeCollapsibleBanner::CloseNativeAd() {
    SetScaleY(1, 1);
    engine::Ref<NativeAdItem> item(nativeAd);
    StartSequence(IEAdjustNativeAdScale(0.1f, true, [item] {
        // Hiding it gives its ad back.
        if (NativeAdItem* live = item.Get()) live->gameObject().SetActive(false);
    }));
}

void FakeCollapsibleBanner::CloseNativeAdForce() {
    if (engine::IsLive(nativeAd)) nativeAd->gameObject().SetActive(false);
}

// Linear in game time: after 0.04 of 0.1 seconds the scale is 0.4 when opening, 0.6 when closing.
// The loop ends without drawing the last step, so the exact end value is set afterwards, then the
// callback runs.
engine::Sequence FakeCollapsibleBanner::IEAdjustNativeAdScale(float duration, bool close, std::function<void()> callback) {
    float from = close ? 1.f : 0.f;
    float to = close ? 0.f : 1.f;
    float elapsed = 0;
    while (elapsed < duration) {
        SetScaleY(from + std::clamp(elapsed / duration, 0.f, 1.f) * (to - from), 0);
        co_await engine::Wait::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (close) SetScaleY(0, 0);
    else SetScaleY(1, 1);
    if (callback) callback();
}
