#pragma once
#include "engine/Math.h"

namespace engine {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty (same layout as cairo_matrix_t).
struct Affine2D {
    float a = 1;   // x axis, x component
    float b = 0;   // x axis, y component
    float c = 0;   // y axis, x component
    float d = 1;   // y axis, y component
    float tx = 0;  // translation x
    float ty = 0;  // translation y

    static Affine2D Identity() { return {}; }
    static Affine2D Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Translate, then rotate (degrees, counter-clockwise with y up), then scale: the bone's local transform.
    static Affine2D FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY);

    // this * other: apply other first, then this.
    Affine2D operator*(const Affine2D& other) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    bool operator==(const Affine2D&) const = default;
};

}  // namespace engine
