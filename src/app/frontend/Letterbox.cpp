/*
 * Computes the play area by comparing the drawable's aspect with two limits, and maps points into
 * it.
 */
#include "app/frontend/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace frontend {

engine::RectInt Letterbox::Fit(int width, int height) {
    // Keeps the division below defined for a drawable of size zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // For 1920 x 1080 the aspect is 1.78, so the play area is 810 wide and starts at x 555.
    if (aspect > WidestAspect) {
        // Wider than any phone: bars left and right.
        int playWidth = std::max(1, static_cast<int>(std::lround(height * WidestAspect)));
        return {(width - playWidth) / 2, 0, playWidth, height};
    }
    if (aspect < TallestAspect) {
        int playHeight = std::max(1, static_cast<int>(std::lround(width / TallestAspect)));
        playHeight = std::min(playHeight, height);
        return {0, (height - playHeight) / 2, width, playHeight};
    }
    return {0, 0, width, height};
}

engine::Vec2 Letterbox::ToPlayArea(engine::Vec2 drawablePoint, const engine::RectInt& playArea) {
    float x = std::clamp(drawablePoint.x - playArea.x, 0.f, static_cast<float>(playArea.width));
    float yFromTop = std::clamp(drawablePoint.y - playArea.y, 0.f, static_cast<float>(playArea.height));
    // Flips y: a point 100 below the top of a 1080-high area becomes 980.
    return {x, playArea.height - yFromTop};
}

}  // namespace frontend
