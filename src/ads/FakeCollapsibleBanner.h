#pragma once
#include <functional>

#include "engine/Sequence.h"
#include "round/Singleton.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui
class NativeAdItem;

// An imitation collapsible banner built from a native ad: the element unfolds vertically, and
// its close button folds it away and gives the ad back.
class FakeCollapsibleBanner : public Singleton<FakeCollapsibleBanner> {
public:
    engine::ui::Canvas* _canvas = nullptr;  // set in the scene: the canvas it draws on
    NativeAdItem* nativeAd = nullptr;       // set in the scene
    engine::ui::Button* btnClose = nullptr; // set in the scene

    void Awake() override;

    void ShowNativeAd();
    void CloseNativeAd();
    void CloseNativeAdForce();
    engine::Sequence IEAdjustNativeAdScale(float duration, bool close, std::function<void()> callback);

private:
    void SetScaleY(float y, float z);
};
