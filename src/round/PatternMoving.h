#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

// Scrolls the texture of bg's material by axis every frame, by the physics step rather than the
// frame time, so the pattern moves the same amount each frame. Images sharing the material move
// with it.
class PatternMoving : public engine::Component {
public:
    engine::Ref<engine::Component> bg;  // an image or renderer with a material (MaterialHolder)
    engine::Vec2 axis;                  // scroll per frame, times the physics step

    void Update() override;

private:
    bool reportedMissing_ = false;
};
