#pragma once
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/HouseAdsSettings.h"

namespace engine {
class Renderer;
}

namespace platform {

class HouseAdScreen;
class HouseAdsHost;

// Our own ad network standing in for the mediation service: it serves test ads of its own,
// drawn by the game and marked as such. Fill, latency, failures and revenue follow the settings.
class HouseAdsNetwork : public AdMediationService {
public:
    explicit HouseAdsNetwork(HouseAdsSettings settings = {});
    ~HouseAdsNetwork() override;

    HouseAdsSettings settings;

    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers) override;

    void LoadAd(AdFormat format, const std::string& unit) override;
    bool IsAdReady(AdFormat format, const std::string& unit) const override;
    void ShowAd(AdFormat format, const std::string& unit) override;

    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;

    void ShowMediationDebugger() override;
    void ShowCreativeDebugger() override;

    // The full-screen ad on screen now, or null.
    HouseAdScreen* showing() const;
    // The banner is loaded and not hidden: it covers the bottom of the screen.
    bool bannerVisible() const;
    // Screen pixels the banner takes at the bottom while visible.
    static float BannerHeight();
    const std::vector<std::string>& testDevices() const { return testDevices_; }

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool loaded = false;
        AdInfo info;
    };
    struct BannerState {
        std::string unit;
        BannerPosition position = BannerPosition::BottomCenter;
        std::map<std::string, std::string> extras;
        bool loaded = false;
        bool visible = false;
        bool paid = false;  // this load's impression has been paid for
        AdInfo info;
    };

    HouseAdsHost& Host();
    void Later(float seconds, std::function<void()> work);
    bool Chance(float probability);
    AdInfo MakeInfo(AdFormat format, const std::string& unit);
    void FinishLoad(const std::string& unit);
    void LoadBanner();
    void PayBannerImpression();
    void DrawBanner(engine::Renderer& renderer);
    void OpenScreen(Unit& unit, const std::string& name);

    std::map<std::string, Unit> units_;
    std::unique_ptr<BannerState> banner_;
    std::vector<std::string> testDevices_;
    bool initialized_ = false;
    bool initializing_ = false;
    int creativeCounter_ = 0;
    std::mt19937 random_;
    engine::Ref<HouseAdsHost> host_;
    engine::Ref<HouseAdScreen> screen_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Installs the house-ads network and the native-ad plug-in stand-in with these settings, e.g. with
// autoClose on for a headless run.
void InstallHouseAds(const HouseAdsSettings& settings);

}  // namespace platform
