#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A short shake of the camera it sits on: an offset that wobbles and dies away over the
// duration, in game time. Whatever places the camera adds offset() to where it puts it.
class CameraShake : public Component {
public:
    float frequency = 28;  // wobbles per second

    // Starts a shake of amplitude world units for duration seconds; a stronger one running on
    // keeps going.
    void Shake(float amplitude, float duration);
    Vec2 offset() const;
    bool shaking() const;

private:
    double start_ = 0;
    float amplitude_ = 0;
    float duration_ = 0;
};

}  // namespace engine
