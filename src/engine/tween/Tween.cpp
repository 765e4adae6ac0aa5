/*
 * Carries one tween from its delay through its loops to its end. Advance adds up time, has the
 * start value read once when the delay has passed, then hands eased progress to apply_; Kill ends
 * it early from outside. Both set killed_, after which neither does anything more.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {

Tween::Tween(float duration, std::function<void()> captureStart, std::function<void(float)> apply)
    : duration_(duration), captureStart_(std::move(captureStart)), apply_(std::move(apply)) {}

Tween& Tween::SetTarget(const void* target, std::weak_ptr<const bool> alive) {
    target_ = target;
    alive_ = std::move(alive);
    // An empty weak_ptr and an expired one look alike later, so whether there was a live token is
    // remembered here.
    hasAlive_ = !alive_.expired();
    return *this;
}

bool Tween::TargetGone() const {
    if (!hasAlive_) return false;
    auto alive = alive_.lock();
    // A freed token and a token set to false both count as gone.
    return !alive || !*alive;
}

float Tween::EndProgress() const {
    // Yoyo with an even loop count ends where it began: 2 loops end at 0, 3 loops at 1.
    if (loopType_ == LoopType::Yoyo && loops_ > 0 && (loops_ - 1) % 2 == 1) return 0;
    return 1;
}

void Tween::ApplyEnd() {
    if (!started_) {
        started_ = true;
        if (captureStart_) captureStart_();
    }
    if (apply_) apply_(EndProgress() == 1 ? 1.f : 0.f);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Set before the callbacks, so a Kill from inside one returns at once.
    killed_ = true;
    if (complete && !TargetGone()) {
        ApplyEnd();
        if (onComplete_) onComplete_();
    }
}

bool Tween::Advance(float dt) {
    if (killed_) return false;
    if (TargetGone()) {
        killed_ = true;
        return false;
    }
    if (paused_) return true;
    elapsed_ += dt;
    float active = elapsed_ - delay_;
    if (active < 0) return true;
    if (!started_) {
        started_ = true;
        if (captureStart_) captureStart_();
    }
    bool finished = false;
    float progress = 1;
    if (duration_ <= 0) {
        finished = true;
    } else {
        // With duration 2 and active 5 the index is 2 and progress 0.5; Yoyo plays odd indices
        // backwards.
        float loopIndex = std::floor(active / duration_);
        if (loops_ > 0 && loopIndex >= loops_) {
            finished = true;
        } else {
            progress = (active - loopIndex * duration_) / duration_;
            if (loopType_ == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1) progress = 1 - progress;
        }
    }
    if (finished) {
        killed_ = true;
        if (apply_) apply_(EndProgress() == 1 ? 1.f : 0.f);
        if (onUpdate_) onUpdate_();
        if (onComplete_) onComplete_();
        return false;
    }
    if (apply_) apply_(Evaluate(ease_, progress));
    if (onUpdate_) onUpdate_();
    return true;
}

}  // namespace engine
