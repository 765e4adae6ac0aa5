/*
 * Drives opacity and height from one sine of accumulated time, so with the default values the
 * block is most opaque at the top of its bob.
 */
#include "scenes/GhostDrift.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/skeleton/SkeletonAnimation.h"

using namespace engine;

void GhostDrift::Update() {
    time_ += Time::deltaTime();
    float phase = std::sin(2 * std::numbers::pi_v<float> * time_ / period);
    if (skeleton) skeleton->color.a = alpha + alphaSwing * phase;
    Vec3 at = transform().localPosition();
    // Local y is overwritten, not added to, so the object swings about y 0 of its parent.
    transform().SetLocalPosition({at.x, bob * phase, at.z});
}
