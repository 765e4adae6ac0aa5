#pragma once
#include <optional>
#include <string_view>

namespace engine {

// How a key eases towards the next key. Bezier control points are in normalized time/value space
// with the end points fixed at (0,0) and (1,1), like CSS cubic-bezier; values may overshoot.
struct Curve {
    enum class Type { Linear, Stepped, Bezier };

    Type type = Type::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // bezier control points

    static Curve Linear() { return {}; }
    static Curve Stepped() { return {Type::Stepped}; }
    static Curve Bezier(float x1, float y1, float x2, float y2) { return {Type::Bezier, x1, y1, x2, y2}; }
    // "linear", "stepped", "ease", "easeIn", "easeOut", "easeInOut", "backOut"; nothing for other names.
    static std::optional<Curve> FromName(std::string_view name);

    // Eased progress for progress t in 0..1.
    float Apply(float t) const;
};

}  // namespace engine
