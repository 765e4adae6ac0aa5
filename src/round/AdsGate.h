#pragma once
#include <functional>

// What the round asks of the ad controller. The default answers "nothing loaded", so a run
// plays without ads until the ad controller installs itself with Set.
class AdsGate {
public:
    using Answer = std::function<void(bool shown)>;

    virtual ~AdsGate() = default;

    // Landings of a classic run before the in-run interstitial (remote AdConfigParam.blockCount).
    virtual int BlockCount() const { return 20; }
    // Lifts the pacing gaps so an interstitial may show now.
    virtual void ClearAdsTime() {}
    virtual bool IsInterstitialReady() const { return false; }
    virtual bool IsRewardedReady() const { return false; }
    // Each answers once: true when the ad was shown and closed (rewarded: the reward was earned).
    virtual void ShowInterstitial(Answer answer) {
        if (answer) answer(false);
    }
    virtual void ShowRewarded(Answer answer) {
        if (answer) answer(false);
    }

    // The installed gate, or the built-in one that never has an ad.
    static AdsGate& Current();
    // Installs gate (not owned); null puts the built-in one back.
    static void Set(AdsGate* gate);
};
