#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

// One running tween. Built through Tweens::To and friends; configured with the chained setters
// before the next frame (the start value is read when the delay has passed).
class Tween {
public:
    Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
    // loops: how many times it plays; -1 for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops == 0 ? 1 : loops; loopType_ = type; return *this; }
    // true: runs on real time, unaffected by the time scale.
    Tween& SetUpdate(bool ignoreTimeScale) { realtime_ = ignoreTimeScale; return *this; }
    // The object Kill(target) finds it by; alive: it dies with that object.
    Tween& SetTarget(const void* target, std::weak_ptr<const bool> alive = {});
    Tween& OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); return *this; }
    Tween& OnUpdate(std::function<void()> callback) { onUpdate_ = std::move(callback); return *this; }

    // Stops it; with complete, jumps to the end and runs the completion callback first.
    void Kill(bool complete = false);
    // Jumps to the end, runs the completion callback, and stops.
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    bool realtime() const { return realtime_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    Ease ease() const { return ease_; }
    const void* target() const { return target_; }

    // Advances by dt seconds; false once it is finished or killed.
    bool Advance(float dt);
    bool TargetGone() const;

    // What the tween does: read the start value, and apply eased progress 0..1 (may overshoot).
    Tween(float duration, std::function<void()> captureStart, std::function<void(float)> apply);

private:
    void ApplyEnd();
    float EndProgress() const;

    float duration_;
    std::function<void()> captureStart_;
    std::function<void(float)> apply_;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool realtime_ = false;
    const void* target_ = nullptr;
    std::weak_ptr<const bool> alive_;
    bool hasAlive_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    float elapsed_ = 0;
    bool started_ = false;
    bool paused_ = false;
    bool killed_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
