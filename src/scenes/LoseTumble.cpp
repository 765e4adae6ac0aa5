/*
 * Lays the tumble over the picture's transform by watching the name of the current animation each
 * late frame: a lose clip begins it, another clip ends it. The pose is computed from the saved
 * rest pose and the time since the start, not added up frame by frame, so Start must run before
 * the first tumble.
 */
#include "scenes/LoseTumble.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "round/AnimationPlayer.h"

using namespace engine;

void LoseTumble::Start() {
    rest_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void LoseTumble::LateUpdate() {
    if (!player) return;
    const std::string& now = player->CurrentAnimationName();
    bool losing = now == "lose_R" || now == "lose_L";
    if (losing && !tumbling_) Begin(now == "lose_R" ? 1.f : -1.f);
    if (!losing && tumbling_) End();
    if (!tumbling_) return;
    // The cap holds the last pose until the clip changes. With the defaults, t = 2.2 gives 5.72
    // units sideways and 7.48 - 31.46 = -23.98 units in height.
    float t = std::min(static_cast<float>(Time::time() - startedAt_), lasts);
    Vec3 at{rest_.x + direction_ * launch.x * t, rest_.y + launch.y * t + 0.5f * gravity * t * t, rest_.z};
    transform().SetLocalPosition(at);
    transform().SetLocalRotation(restRotation_ - direction_ * spin * t);
}

void LoseTumble::Begin(float direction) {
    tumbling_ = true;
    direction_ = direction;
    startedAt_ = Time::time();
    Camera* camera = Camera::main();
    if (auto* shake = camera ? camera->GetComponent<CameraShake>() : nullptr) shake->Shake(shakeAmplitude, shakeTime);
}

void LoseTumble::End() {
    tumbling_ = false;
    transform().SetLocalPosition(rest_);
    transform().SetLocalRotation(restRotation_);
}
