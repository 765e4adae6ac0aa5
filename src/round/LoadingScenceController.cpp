/*
 * Start launches one coroutine that carries the whole startup in order, each phase beginning when
 * the one before it has ended. The scene load starts early and runs beneath the later waits, held
 * back by its activation flag until the progress phase is over. The bar follows elapsed frame
 * time, not how far the load has come.
 */
#include "round/LoadingScenceController.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "round/SeasonMusic.h"
#include "round/SoundController.h"
#include "services/NoInternetCheck.h"

void LoadingScenceController::Start() { StartSequence(Loading()); }

bool LoadingScenceController::HaveInternet() const {
    if (haveInternet) return haveInternet();
    return NoInternetCheck::Instance()->haveInternet;
}

engine::Sequence LoadingScenceController::Loading() {
    engine::Time::SetTargetFrameRate(60);
    SeasonMusic::Play();
    // The run's music takes long to decode: done now, on another thread, not when the first run starts.
    if (SoundController* sound = SoundController::Instance()) sound->PrepareMusic();
    pending_ = engine::SceneManager::LoadSceneAsync("Gameplay");
    // Keeps the loaded scene from taking over before the progress phase ends, where the flag is
    // turned back on.
    pending_->allowSceneActivation = false;
    co_await engine::Wait::NextFrame();

    co_await engine::Wait::Until([this] { return HaveInternet(); });

    consentAttemptTime_ = 10;
    while (!(isAdsInitialized && isAdsInitialized()) && consentAttemptTime_ > 0) {
        co_await engine::Wait::NextFrame();
        consentAttemptTime_ -= engine::Time::deltaTime();
    }

    time_ = timeLoading;
    showedAppOpen_ = false;
    for (;;) {
        // Tested before the divisions below, so a timeLoading of 0 leaves at once instead of
        // dividing by zero.
        if (time_ <= 0) {
            pending_->allowSceneActivation = true;
            co_return;
        }
        ShowProgress(1 - time_ / timeLoading);
        // With the default of 7 seconds this holds once time_ is 2.1 or less, when the bar is
        // about 70 percent full.
        if (!showedAppOpen_ && time_ / timeLoading <= 0.3f) {
            showedAppOpen_ = true;
            if (showAppOpen) showAppOpen();
        }
        co_await engine::Wait::NextFrame();
        time_ -= engine::Time::deltaTime();
    }
}

void LoadingScenceController::ShowProgress(float progress) {
    if (loadingScenceBar) loadingScenceBar->SetFillAmount(progress);
    if (loadingIcon && loadingScenceBar) {
        auto* bar = loadingScenceBar->GetComponent<engine::ui::RectTransform>();
        // A bar without a RectTransform counts as width 0, which keeps the icon at x 0.
        float width = bar ? bar->rect().width : 0;
        loadingIcon->SetAnchoredPositionX(progress * width);
    }
}
