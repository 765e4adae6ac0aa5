#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ParticleSystem;
class SkeletonAnimation;
class WorldDrawer;
}  // namespace engine
class AnimationPlayer;
class EffectPlayer;

// Draws one of the round's effect handles: each time the handle plays, the particles restart and
// the skeleton (if any) plays its animation from a clean start; a stopped handle stops emitting.
// Showing and hiding come with the handle's object.
class EffectView : public engine::Component {
public:
    EffectPlayer* effect = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    std::string animation;  // what the skeleton plays
    bool loop = false;
    // Optional: the drawers take this handle's drawing order plus offset every frame.
    AnimationPlayer* orderSource = nullptr;
    int orderOffset = 0;

    void LateUpdate() override;

private:
    int seenPlays_ = 0;
};
