#pragma once
#include "engine/ui/Sprite.h"

namespace engine::ui {

// White, anti-aliased shapes painted at the scale they are shown at; tint them with the image
// colour. Rounded rectangles are nine-sliced, so one sprite serves panels of any size.
class ShapeSprites {
public:
    // Corners of radius canvas units; draw it with ImageType::Sliced.
    static SpritePtr RoundedRect(float radius);
    static SpritePtr Circle(float diameter);
    // A rounded outline of the given stroke width, for frames and rings.
    static SpritePtr RoundedFrame(float radius, float stroke);

    // Coverage of a rounded box of half-size (hx, hy) and corner radius r at a point relative to
    // its centre, with a one-pixel soft edge (pixels).
    static float RoundedBoxCoverage(float px, float py, float hx, float hy, float r);
};

}  // namespace engine::ui
