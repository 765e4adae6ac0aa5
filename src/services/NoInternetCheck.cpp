/*
 * Runs a single probe loop as a sequence, while each probe's completion callback, not the loop,
 * updates haveInternet and the popup.
 */
#include "services/NoInternetCheck.h"

#include "platform/Settings.h"
#include "services/WebFetch.h"

void NoInternetCheck::Start() { StartCheckInternet(); }

void NoInternetCheck::StartCheckInternet() {
    // Stopping the old loop first keeps two from probing side by side.
    if (check_.IsRunning()) StopSequence(check_);
    check_ = StartSequence(Check());
}

engine::Pending<std::string> NoInternetCheck::MakeRequest() {
    std::string url = probeUrl.empty() ? platform::Settings::Shared().ProbeUrl() : probeUrl;
    auto probe = WebFetch::GetHtml(url);
    engine::Ref<NoInternetCheck> self(this);
    // The answer counts even when the check that asked was stopped meanwhile.
    probe.OnComplete([self](const std::string& page) {
        if (!self) return;
        self->haveInternet = !page.empty();
        self->ShowPopup(!self->haveInternet);
    });
    return probe;
}

engine::Sequence NoInternetCheck::Check() {
    co_await MakeRequest();
    if (haveInternet) co_return;
    // The first retry follows the failed probe at once. Later ones wait kRetryDelay, and a success
    // also ends the loop only after that wait.
    for (;;) {
        co_await MakeRequest();
        co_await engine::Wait::Realtime(kRetryDelay);
        if (haveInternet) co_return;
    }
}

void NoInternetCheck::ShowPopup(bool visible) {
    if (onPopupVisibility) onPopupVisibility(visible);
    if (engine::GameObject* popup = noInternetPopup.Get()) popup->SetActive(visible);
}
