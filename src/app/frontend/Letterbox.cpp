#include "app/frontend/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace frontend {

engine::RectInt Letterbox::Fit(int width, int height, float aspect) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (static_cast<float>(width) / static_cast<float>(height) > aspect) {
        // Wider than the play area: bars left and right.
        int playWidth = std::max(1, static_cast<int>(std::lround(height * aspect)));
        return {(width - playWidth) / 2, 0, playWidth, height};
    }
    int playHeight = std::max(1, static_cast<int>(std::lround(width / aspect)));
    return {0, (height - playHeight) / 2, width, std::min(playHeight, height)};
}

engine::Vec2 Letterbox::ToPlayArea(engine::Vec2 drawablePoint, const engine::RectInt& playArea) {
    float x = std::clamp(drawablePoint.x - playArea.x, 0.f, static_cast<float>(playArea.width));
    float yFromTop = std::clamp(drawablePoint.y - playArea.y, 0.f, static_cast<float>(playArea.height));
    return {x, playArea.height - yFromTop};
}

}  // namespace frontend
