/*
 * Computes the shake from game time whenever it is asked for: Shake records start, strength and
 * length, and offset evaluates them without any update per frame.
 */
#include "engine/render/CameraShake.h"

#include <cmath>

#include "engine/Time.h"

namespace engine {

void CameraShake::Shake(float amplitude, float duration) {
    if (shaking()) {
        double left = start_ + duration_ - Time::time();
        // Amplitude 1 with half its time left counts as 0.5, so a new shake of 0.4 is dropped.
        float remaining = amplitude_ * static_cast<float>(left / duration_);
        if (remaining > amplitude) return;
    }
    start_ = Time::time();
    amplitude_ = amplitude;
    duration_ = duration > 0 ? duration : 0.01f;
}

bool CameraShake::shaking() const { return amplitude_ > 0 && Time::time() < start_ + duration_; }

Vec2 CameraShake::offset() const {
    if (!shaking()) return {};
    float t = static_cast<float>(Time::time() - start_);
    // Squared below: halfway through, a quarter of the amplitude is left.
    float fade = 1 - t / duration_;
    float phase = 6.2831853f * frequency * t;
    // Two unrelated wobbles, so the shake is not a straight line.
    return Vec2{std::sin(phase), std::cos(phase * 1.31f + 0.7f) * 0.6f} * (amplitude_ * fade * fade);
}

}  // namespace engine
