#include "engine/render/skeleton/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<Curve> Curve::FromName(std::string_view name) {
    if (name == "linear") return Linear();
    if (name == "stepped") return Stepped();
    if (name == "ease") return Bezier(0.25f, 0.1f, 0.25f, 1.f);
    if (name == "easeIn") return Bezier(0.42f, 0.f, 1.f, 1.f);
    if (name == "easeOut") return Bezier(0.f, 0.f, 0.58f, 1.f);
    if (name == "easeInOut") return Bezier(0.42f, 0.f, 0.58f, 1.f);
    if (name == "backOut") return Bezier(0.34f, 1.56f, 0.64f, 1.f);
    return std::nullopt;
}

namespace {
// One coordinate of a cubic bezier from 0 to 1 with control values p1 and p2.
float BezierAt(float p1, float p2, float s) {
    const float inverse = 1 - s;
    return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
}
}  // namespace

float Curve::Apply(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    switch (type) {
        case Type::Linear: return t;
        case Type::Stepped: return t >= 1 ? 1.f : 0.f;
        case Type::Bezier: break;
    }
    // x(s) is monotonic for control x in 0..1: bisection finds s with x(s) = t.
    float low = 0, high = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (low + high);
        if (BezierAt(std::clamp(x1, 0.f, 1.f), std::clamp(x2, 0.f, 1.f), mid) < t) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return BezierAt(y1, y2, 0.5f * (low + high));
}

}  // namespace engine
