#pragma once
#include "engine/Component.h"

// Pops its object in whenever it is enabled: from a smaller scale to 1 with a little overshoot,
// on real time so it also plays while the game is paused.
class PopOnEnable : public engine::Component {
public:
    float fromScale = 0.7f;
    float duration = 0.3f;  // seconds
    float delay = 0;        // seconds

    void OnEnable() override;
};
