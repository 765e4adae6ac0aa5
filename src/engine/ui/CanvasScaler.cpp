/*
 * Gives pixels per canvas unit, or 1 when its inputs are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
    float match = Mathf::Clamp01(matchWidthOrHeight);
    float logWidth = std::log2(screen.x / referenceResolution.x);
    // With match 0.5, width ratio 4 and height ratio 1 give logs 2 and 0, so the scale is 2.
    float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

}  // namespace engine::ui
