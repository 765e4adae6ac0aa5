#pragma once

namespace engine::ui {

// Where content sits in a rectangle: texts, layout groups.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFactor(TextAnchor anchor) { return (static_cast<int>(anchor) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalFactor(TextAnchor anchor) { return (static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace engine::ui
