#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SkeletonAnimation;
}
class AnimationPlayer;

// Draws one of the round's animation handles: what the handle plays, its skin and its clean
// starts go to a world skeleton on the same object, and the skeleton takes the handle's drawing
// order every frame. The handle's clip lengths are taken from the skeleton file so that the
// round's completion events come when the drawn animation ends.
class SkeletonView : public engine::Component {
public:
    // The handle whose drawing order the skeleton takes (its own handle when none), plus offset.
    AnimationPlayer* orderSource = nullptr;
    int orderOffset = 0;
    bool faceTravel = false;  // mirrors the skeleton while its object moves towards -x

    // Hooks player to skeleton and shows what the player already holds.
    void Bind(AnimationPlayer& player, engine::SkeletonAnimation& skeleton);
    AnimationPlayer* player() const { return player_.Get(); }
    engine::SkeletonAnimation* skeleton() const { return skeleton_.Get(); }

    void LateUpdate() override;

private:
    engine::Ref<AnimationPlayer> player_;
    engine::Ref<engine::SkeletonAnimation> skeleton_;
    float lastX_ = 0;
    bool hasLastX_ = false;
};
