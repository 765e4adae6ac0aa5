#pragma once
#include "round/AdsGate.h"

class AdsController;

// The round's view of the ad controller: installed while the controller lives.
class AdsControllerGate : public AdsGate {
public:
    explicit AdsControllerGate(AdsController& controller) : controller_(controller) {}

    int BlockCount() const override;
    void ClearAdsTime() override;
    bool IsInterstitialReady() const override;
    bool IsRewardedReady() const override;
    void ShowInterstitial(Answer answer) override;
    void ShowRewarded(Answer answer) override;

private:
    AdsController& controller_;
};
