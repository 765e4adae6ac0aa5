#pragma once
#include "engine/Component.h"

namespace engine {
class SkeletonAnimation;
}

// The ghost block's look: half see-through, breathing in and out of sight and bobbing on its
// way, while its colliders keep to the block.
class GhostDrift : public engine::Component {
public:
    engine::SkeletonAnimation* skeleton = nullptr;  // scene
    float alpha = 0.55f;       // mean opacity
    float alphaSwing = 0.15f;  // up and down from it
    float bob = 0.05f;         // world units up and down
    float period = 1.1f;       // seconds of one breath

    void Update() override;

private:
    float time_ = 0;
};
