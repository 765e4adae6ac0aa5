/*
 * Builds and combines 2D affine maps whose columns are the images of the x and y axes plus a
 * translation.
 */
#include "engine/render/skeleton/Affine2D.h"

#include <cmath>

namespace engine {

// Scales first, then rotates, then moves.
Affine2D Affine2D::FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
    const float radians = rotationDegrees * Mathf::Deg2Rad;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY, x, y};
}

// The right-hand map applies first, so a parent goes on the left.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b,  b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,  a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

}  // namespace engine
