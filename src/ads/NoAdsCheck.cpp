/*
 * Flashes a notice through a sequence whose handle is kept so that a repeated call can replace it.
 */
#include "ads/NoAdsCheck.h"

void NoAdsCheck::Show() {
    if (running_) StopSequence(running_);
    running_ = StartSequence(Display());
}

engine::Sequence NoAdsCheck::Display() {
    if (engine::IsLive(text)) text->SetActive(true);
    co_await engine::Wait::Realtime(1);
    if (engine::IsLive(text)) text->SetActive(false);
}
