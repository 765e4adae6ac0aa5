#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/render/OverlayDrawer.h"
#include "platform/ads/AdInfo.h"
#include "platform/ads/AdPainter.h"

namespace platform {

// How one full-screen test ad behaves.
struct HouseAdScreenDef {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    float closeTime = 3;      // seconds before the close button appears
    float rewardTime = -1;    // seconds of watching before the reward; negative: no reward
    bool autoClose = false;   // closes by itself once watched
    float autoCloseTime = 3;  // when nothing else says how long "watched" is
};

// A full-screen test ad drawn by the game: a card plainly marked as a test ad, a countdown and a
// close button. Like an ad on a phone it covers the game, which stands still under it; its own
// time runs in real seconds.
class HouseAdScreen : public engine::Component, public engine::OverlayDrawer {
public:
    HouseAdScreenDef def;
    std::function<void()> onReward;  // once, when the reward time has been watched
    std::function<void()> onClosed;  // once, when the ad goes away

    float elapsed() const { return elapsed_; }
    bool rewardGranted() const { return rewardGranted_; }
    bool closable() const { return elapsed_ >= def.closeTime; }
    // Closes as the close button would; false while the button is not there yet.
    bool TryClose();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void DrawOverlay(engine::Renderer& renderer) override;
    int overlayOrder() const override { return 10000; }

    // The close button in screen pixels from the top-left.
    static PixelRect CloseButton(float screenWidth, float screenHeight);

private:
    void Close();
    float AutoCloseAfter() const;

    float elapsed_ = 0;
    bool rewardGranted_ = false;
    bool closed_ = false;
};

}  // namespace platform
