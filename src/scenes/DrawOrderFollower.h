#pragma once
#include "engine/Component.h"

namespace engine {
class WorldDrawer;
}
class AnimationPlayer;

// Keeps a drawer at a round handle's drawing order plus an offset (a block's sticks behind the
// block, a trail behind the cat), since the round reorders its handles as the tower grows.
class DrawOrderFollower : public engine::Component {
public:
    AnimationPlayer* source = nullptr;
    engine::WorldDrawer* drawer = nullptr;
    int offset = 0;

    void LateUpdate() override;
};
