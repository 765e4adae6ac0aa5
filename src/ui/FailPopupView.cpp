/*
 * Fills in the lose popup each time it is enabled, choosing between a plain score and a celebrated
 * record. While it is open, LateUpdate keeps the ring, track and title in step with the continue
 * offer.
 */
#include "ui/FailPopupView.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"

using namespace engine;

namespace {
// Leaves an object alone when its state already matches, so LateUpdate can call this every frame.
void SetShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void FailPopupView::OnEnable() {
    SetShown(hud, false);
    GameController* controller = GameController::Instance();
    if (!controller) return;
    int score = controller->score;
    int best = controller->BestScore();
    // A tie is not a record. The comparison needs BestScore to still hold the best from before
    // this run.
    bool record = score > best;
    if (bestTxt) bestTxt->SetText(fmt::format("Best  <b>{}</b>", best));
    SetShown(bestTxt ? &bestTxt->gameObject() : nullptr, !record);
    SetShown(newBest, record);
    if (!record) {
        if (scoreTxt) scoreTxt->SetText(std::to_string(score));
        return;
    }
    RoundLinks::Current().PlayOneShot(SoundController::CELEBREATE);
    if (burst) burst->Play();
    if (newBest) {
        Transform& place = newBest->transform();
        place.SetLocalScale({0.4f, 0.4f, 1});
        Tweens::Scale(place, 1.f, 0.45f)->SetEase(Ease::OutBack).SetDelay(0.3f);
    }
    StartSequence(CountUp(score));
}

void FailPopupView::OnDisable() { SetShown(hud, true); }

void FailPopupView::LateUpdate() {
    // A missing continueGroup counts as no offer, so the title shows.
    bool offered = continueGroup && continueGroup->activeSelf();
    SetShown(ring, offered);
    SetShown(track, offered);
    SetShown(title, !offered);
}

Sequence FailPopupView::CountUp(int score) {
    float start = Time::unscaledTime();
    while (true) {
        // A countUpTime of zero or less gives 1 and skips the count.
        float t = countUpTime > 0 ? (Time::unscaledTime() - start) / countUpTime : 1;
        if (t >= 1) break;
        // Fast at first, settling on the number.
        float eased = 1 - (1 - t) * (1 - t);
        // Halfway through, t = 0.5 gives eased = 0.75, so a score of 200 reads 150.
        if (scoreTxt) scoreTxt->SetText(std::to_string(static_cast<int>(std::floor(eased * score))));
        co_await Wait::NextFrame();
    }
    // The loop ends before drawing t = 1, so the exact score is written here.
    if (scoreTxt) scoreTxt->SetText(std::to_string(score));
    if (scoreTxt) Tweens::PunchScale(scoreTxt->transform(), {0.25f, 0.25f, 0}, 0.35f);
}
