/*
 * Turns the landing reports of the round into effects on screen. Install leaves a hook in
 * RoundLinks that looks the component up at call time, and OnLanded then picks the callout, the
 * camera shake or nothing. Each perfect landing restarts both the scale tween and the hide timer,
 * while LateUpdate can take the callout away before that timer ends.
 */
#include "ui/LandingFeedback.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"

using namespace engine;

void LandingFeedback::Install() {
    RoundLinks::Current().landed = [](const std::string& quality, int combo) {
        World* world = World::CurrentOrNull();
        if (auto* feedback = world ? world->FindObjectOfType<LandingFeedback>() : nullptr) {
            feedback->OnLanded(quality, combo);
        }
    };
}

void LandingFeedback::OnLanded(const std::string& quality, int combo) {
    if (quality == "perfect") return Perfect(combo);
    if (quality != "shaky") return;
    Camera* camera = Camera::main();
    if (auto* shake = camera ? camera->GetComponent<CameraShake>() : nullptr) shake->Shake(shakeAmplitude, shakeTime);
}

void LandingFeedback::Perfect(int combo) {
    if (!callout) return;
    if (word) word->SetText("Perfect!");
    if (count) count->SetText(combo >= 2 ? fmt::format("x{}", combo) : "");
    callout->SetActive(true);
    // With the default values a combo of 0 or 1 gives scale 1, combo 5 gives 1 + 0.04 * 4 = 1.16,
    // and from combo 11 on the size stays at 1.4.
    float size = 1 + std::min(maxGrowth, growPerLanding * static_cast<float>(std::max(0, combo - 1)));
    Transform& place = callout->transform();
    Tweens::Kill(&place);
    place.SetLocalScale({size * 0.6f, size * 0.6f, 1});
    Tweens::Scale(place, size, 0.25f)->SetEase(Ease::OutBack);
    // The timer of the previous landing would otherwise hide this callout too early.
    if (hide_) StopSequence(hide_);
    hide_ = StartSequence(HideLater());
}

void LandingFeedback::LateUpdate() {
    GameController* controller = GameController::Instance();
    if (callout && callout->activeSelf() && controller && controller->ballooned) callout->SetActive(false);
}

Sequence LandingFeedback::HideLater() {
    co_await Wait::Realtime(showTime);
    if (callout) callout->SetActive(false);
}
