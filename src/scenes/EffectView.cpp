/*
 * Polls the handle once a frame and compares its play count with the last one seen, so several
 * plays between two frames cause a single restart.
 */
#include "scenes/EffectView.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "round/AnimationPlayer.h"
#include "round/EffectPlayer.h"

using namespace engine;

void EffectView::LateUpdate() {
    if (!IsLive(effect)) return;
    if (IsLive(orderSource)) {
        if (IsLive(particles)) particles->sortingOrder = orderSource->sortingOrder + orderOffset;
        if (IsLive(skeleton)) skeleton->sortingOrder = orderSource->sortingOrder + orderOffset;
    }
    // The seen count starts at 0, so a handle already at count 1 on the first update still starts
    // its drawers.
    if (effect->playCount() != seenPlays_) {
        seenPlays_ = effect->playCount();
        if (IsLive(particles)) particles->Play();
        if (IsLive(skeleton) && !animation.empty()) skeleton->SetAnimationClean(animation, loop);
    } else if (!effect->isPlaying() && IsLive(particles) && particles->isPlaying()) {
        particles->Stop();
    }
}
