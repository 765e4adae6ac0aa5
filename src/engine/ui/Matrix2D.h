#pragma once
#include "engine/Math.h"

namespace engine::ui {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Linear part only: for directions and lengths.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // this after other: (this * other)(p) = this(other(p)).
    constexpr Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    static constexpr Matrix2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Matrix2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Uniform scale around a fixed point.
    static constexpr Matrix2D ScaleAround(Vec2 center, float s) {
        return {s, 0, 0, s, center.x - center.x * s, center.y - center.y * s};
    }
    // y-up pixels to the renderer's y-down pixels.
    static constexpr Matrix2D FlipY(float height) { return {1, 0, 0, -1, 0, height}; }
};

}  // namespace engine::ui
