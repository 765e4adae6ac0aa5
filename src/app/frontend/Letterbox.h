#pragma once
#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace frontend {

// Fits the portrait play area into a drawable of any shape. Every phone shape from 9:21 to 3:4
// fills the drawable; beyond those the play area stops at the nearest of the two, centred, with
// bars on the two spare sides.
struct Letterbox {
    static constexpr float TallestAspect = 9.f / 21.f;  // width / height
    static constexpr float WidestAspect = 3.f / 4.f;

    // The play area inside a drawable of width x height pixels (origin top-left).
    static engine::RectInt Fit(int width, int height);
    // A drawable point (pixels, origin top-left) in play-area pixels with origin bottom-left, as
    // Input takes them; points on the bars are pulled to the nearest edge of the play area.
    static engine::Vec2 ToPlayArea(engine::Vec2 drawablePoint, const engine::RectInt& playArea);
};

}  // namespace frontend
