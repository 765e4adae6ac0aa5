#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

enum class ScaleMode {
    ConstantPixelSize,   // one canvas unit is scaleFactor pixels
    ScaleWithScreenSize, // canvas units follow the reference resolution
};

// How a root canvas maps its units to screen pixels. With ScaleWithScreenSize the scale blends
// the width ratio and the height ratio in log space: match 0 fits the reference width to the
// screen, 1 fits the reference height, values between mix the two.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};  // canvas units of the design
    float matchWidthOrHeight = 0;          // 0 = width, 1 = height
    float scaleFactor = 1;                 // ConstantPixelSize: pixels per canvas unit

    // Pixels per canvas unit for a screen of this size.
    float ScaleFor(Vec2 screenSize) const;
};

}  // namespace engine::ui
