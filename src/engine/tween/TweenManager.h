#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Runs every tween of a world, once a frame after the sequences.
class TweenManager {
public:
    TweenPtr Add(TweenPtr tween);
    void Update(float deltaTime, float unscaledDeltaTime);
    // Stops the tweens of one target; returns how many.
    int Kill(const void* target, bool complete = false);
    // The global clear: every tween stops and is discarded, no completion runs.
    void KillAll();
    int activeCount() const;

private:
    std::vector<TweenPtr> tweens_;
};

}  // namespace engine
