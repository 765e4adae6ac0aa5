#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class AnimationPlayer;

// The look of a knock-off: when the cat's lose animation starts, its picture tumbles away from
// the block that hit it (an arc, spinning, falling out of the view) and the camera gives a short
// shake. The cat's body stays where the round put it; a continue brings the picture back.
class LoseTumble : public engine::Component {
public:
    AnimationPlayer* player = nullptr;  // scene: the cat's animation handle, on the picture's object
    engine::Vec2 launch{2.6f, 3.4f};    // units/s away from the block and up
    float gravity = -13;                // units/s²
    float spin = 430;                   // degrees/s, away from the block
    float lasts = 2.2f;                 // seconds the tumble runs (the popup comes at 2)
    float shakeAmplitude = 0.16f;       // world units
    float shakeTime = 0.35f;

    void Start() override;
    void LateUpdate() override;

private:
    void Begin(float direction);
    void End();

    bool tumbling_ = false;
    float direction_ = 1;
    double startedAt_ = 0;
    engine::Vec3 rest_;
    float restRotation_ = 0;
};
