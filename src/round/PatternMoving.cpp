/*
 * Adds a small step along axis to the texture offset of bg's material at each update, and does
 * nothing but warn once while there is no such material.
 */
#include "round/PatternMoving.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Material.h"

void PatternMoving::Update() {
    auto* holder = dynamic_cast<engine::MaterialHolder*>(bg.Get());
    if (!holder || !holder->material()) {
        if (!reportedMissing_) engine::Log::Warning("PatternMoving: bg has no material to scroll");
        reportedMissing_ = true;
        return;
    }
    // The step is kept within 0 to 1. At 0.02 with an axis x of 0.5, the offset grows by 0.01 a
    // frame.
    float step = engine::Mathf::Clamp01(engine::Time::fixedDeltaTime());
    engine::Material& material = *holder->material();
    material.mainTextureOffset = material.mainTextureOffset + axis * step;
}
