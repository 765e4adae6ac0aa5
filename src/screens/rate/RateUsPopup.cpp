/*
 * Runs the rating prompt: Show opens it and starts a one-second wait before the refusal appears,
 * and either button ends in Hide. Opening it clears canShowRatePopup, while hasRated is set only
 * through the rate button.
 */
#include "screens/rate/RateUsPopup.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/LinkOpener.h"
#include "platform/Settings.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "ui/Ultils.h"

using namespace engine;

void RateUsPopup::Awake() {
    if (rateUsBtn) rateUsBtn->onClick.AddListener([this] { OnRateUs(); });
    if (noThanksBtn) noThanksBtn->onClick.AddListener([this] { Hide(); });
}

void RateUsPopup::Show() {
    BasePanel::Show();
    if (rateUsBtn && rateUsBtn->transform().parent()) Ultils::ShowBtn(*rateUsBtn->transform().parent());
    DataManager::Instance().canShowRatePopup = false;
    if (noThanksBtn) noThanksBtn->gameObject().SetActive(false);
    // A wait left over from an earlier opening would reveal the refusal too soon, so it is stopped
    // before a new one starts.
    StopAllSequences();
    StartSequence(ShowRefusalLater());
}

Sequence RateUsPopup::ShowRefusalLater() {
    // Waits in real time, so a slowed or paused game clock does not hold the refusal back.
    co_await Wait::Realtime(1);
    if (noThanksBtn) Ultils::ShowBtn(noThanksBtn->transform());
}

void RateUsPopup::OnRateUs() {
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    // Whether anything could open the page or not, the player did what was asked.
    platform::LinkOpener::Installed().Open(platform::Settings::Shared().StoreLink());
    DataManager::Instance().playerData.hasRated = true;
    Hide();
}

void RateUsPopup::Hide() {
    BasePanel::Hide();
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
}
