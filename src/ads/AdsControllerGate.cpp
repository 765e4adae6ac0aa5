/*
 * Passes the round's questions and requests straight to the controller held by reference, moving
 * the answer callback along; BlockCount reads the remote configuration afresh on each call.
 */
#include "ads/AdsControllerGate.h"

#include "ads/AdsController.h"

int AdsControllerGate::BlockCount() const { return controller_.AdConfigParam().blockCount; }
void AdsControllerGate::ClearAdsTime() { controller_.ClearAdsTime(); }
bool AdsControllerGate::IsInterstitialReady() const { return controller_.IsInterstitialReady(); }
bool AdsControllerGate::IsRewardedReady() const { return controller_.IsRewardedReady(); }
void AdsControllerGate::ShowInterstitial(Answer answer) { controller_.ShowInterstitial(std::move(answer)); }
void AdsControllerGate::ShowRewarded(Answer answer) { controller_.ShowRewarded(std::move(answer)); }
