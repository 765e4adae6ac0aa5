#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"

namespace platform {

// A mediation double for tests: records every call and raises events only when the test says so
// (or, with answerLoads set, answers each load in the next frame).
class ScriptedAdNetwork : public AdMediationService {
public:
    struct Request {
        AdFormat format;
        std::string unit;
        double realTime;  // unscaled seconds when it was made
    };

    std::vector<Request> loads;
    std::vector<Request> shows;
    int initializeCalls = 0;
    std::vector<std::string> testDevices;
    std::vector<std::string> bannerCalls;  // "create <unit>", "extra <key>=<value>", "show", "hide"
    std::optional<bool> answerLoads;       // answer every load with this outcome in the next frame

    void InitializeSdk() override { ++initializeCalls; }
    bool IsInitialized() const override { return initialized; }
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers) override { testDevices = identifiers; }

    void LoadAd(AdFormat format, const std::string& unit) override;
    bool IsAdReady(AdFormat format, const std::string& unit) const override;
    void ShowAd(AdFormat format, const std::string& unit) override;

    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
    void ShowBanner(const std::string&) override { bannerCalls.push_back("show"); }
    void HideBanner(const std::string&) override { bannerCalls.push_back("hide"); }

    // What the network would raise.
    void CompleteInitialization();
    void FinishLoad(AdFormat format, bool success);
    void Reward(AdFormat format = AdFormat::Rewarded);
    void Close(AdFormat format);
    void FailDisplay(AdFormat format);
    void PayImpression(AdFormat format, const AdInfo& info);

    int LoadCount(AdFormat format) const;
    const std::string& LastUnit(AdFormat format) const;
    bool initialized = false;

private:
    bool& Loaded(AdFormat format);
    std::string UnitOf(AdFormat format) const;

    bool appOpenLoaded_ = false;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
};

}  // namespace platform
