/*
 * Builds white sprites whose alpha channel alone carries the shape. Each factory wraps its
 * dimensions in a painter and hands that to Sprite::FromPainter, so pixels are made only when a
 * texture is asked for at some scale. A painter converts canvas units to pixels, picks a bitmap
 * side and passes Paint a coverage formula centred on the bitmap. The rounded shapes share
 * RoundedBoxCoverage.
 */
#include "engine/ui/ShapeSprites.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// A square bitmap of side pixels; coverage(px, py) gives alpha for pixel centres relative to the centre.
template <class F>
Bitmap Paint(int side, F&& coverage) {
    // Every byte starts at 255 and the loop writes only alpha, so soft edge pixels stay white and
    // take a tint without a dark fringe.
    Bitmap bitmap{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 255)};
    float half = side * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The half-pixel shift samples centres: a side of 4 gives -1.5, -0.5, 0.5 and 1.5.
            // Coverage formulas run past 0 and 1, hence the clamp.
            float a = std::clamp(coverage(x + 0.5f - half, y + 0.5f - half), 0.f, 1.f);
            bitmap.rgba[(static_cast<std::size_t>(y) * side + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    return bitmap;
}
}  // namespace

float ShapeSprites::RoundedBoxCoverage(float px, float py, float hx, float hy, float r) {
    // Signed distance to the edge, negative inside. With hx = hy = 10 and r = 4, the point (10, 0)
    // gives qx = 4, qy = -6, distance 0 and coverage 0.5.
    float qx = std::abs(px) - (hx - r);
    float qy = std::abs(py) - (hy - r);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    float distance = outside + std::min(std::max(qx, qy), 0.f) - r;
    return 0.5f - distance;
}

SpritePtr ShapeSprites::RoundedRect(float radius) {
    // The corners fill the four quarters of the bitmap; the slices between them stretch its middle.
    auto painter = [radius](float pixelsPerUnit) {
        float r = std::max(1.f, radius * pixelsPerUnit);
        // Rounding up before doubling keeps the side even, so the four corners get equal quarters:
        // r = 4.2 gives a side of 10.
        int side = static_cast<int>(std::ceil(r)) * 2;
        float half = side * 0.5f;
        return Paint(side, [&](float x, float y) { return RoundedBoxCoverage(x, y, half, half, r); });
    };
    return Sprite::FromPainter("RoundedRect", painter, {radius * 2, radius * 2}, {radius, radius, radius, radius});
}

SpritePtr ShapeSprites::Circle(float diameter) {
    auto painter = [diameter](float pixelsPerUnit) {
        int side = std::max(2, static_cast<int>(std::ceil(diameter * pixelsPerUnit)));
        float r = side * 0.5f;
        return Paint(side, [&](float x, float y) { return r - std::hypot(x, y) + 0.5f; });
    };
    return Sprite::FromPainter("Circle", painter, {diameter, diameter});
}

SpritePtr ShapeSprites::RoundedFrame(float radius, float stroke) {
    auto painter = [radius, stroke](float pixelsPerUnit) {
        float r = std::max(1.f, radius * pixelsPerUnit);
        float w = std::max(1.f, stroke * pixelsPerUnit);
        int side = static_cast<int>(std::ceil(r)) * 2;
        float half = side * 0.5f;
        return Paint(side, [&](float x, float y) {
            float outer = RoundedBoxCoverage(x, y, half, half, r);
            // Insetting box and corner radius by the same w keeps the stroke even round the
            // corner: r = 10 and w = 3 leave an inner radius of 7.
            float inner = RoundedBoxCoverage(x, y, half - w, half - w, std::max(0.5f, r - w));
            return std::min(outer, 1 - std::clamp(inner, 0.f, 1.f));
        });
    };
    return Sprite::FromPainter("RoundedFrame", painter, {radius * 2, radius * 2}, {radius, radius, radius, radius});
}

}  // namespace engine::ui
