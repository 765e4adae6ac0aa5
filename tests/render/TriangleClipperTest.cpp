/*
 * Checks the clipper that cuts textured triangles to the frame and splits those too large for
 * SDL's software rasterizer. Clip returns false when the input can be drawn as it stands, and true
 * when the caller must draw the clipper's own vertices and indices instead. The tests compare
 * areas before and after to see that nothing is lost or drawn twice, and recompute texture
 * coordinates from positions to see that the picture does not shift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/TriangleClipper.h"

namespace {

using engine::TriangleClipper;

SDL_Vertex At(float x, float y, float u, float v) {
    return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {u, v}};
}

// Sums half the cross product of two edges for each index triple. The absolute value makes the
// winding irrelevant, and overlapping triangles count twice, so a doubled piece shows up as extra
// area.
double AreaOf(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    double total = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_FPoint& a = vertices[indices[i]].position;
        const SDL_FPoint& b = vertices[indices[i + 1]].position;
        const SDL_FPoint& c = vertices[indices[i + 2]].position;
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return total;
}

const SDL_FRect kFrame{0, 0, 1080, 1920};

// A square image of 946 px turned by 22.5 degrees, partly off a 1080x1920 frame: the geometry that made
// SDL's software rasterizer read outside a 780-pixel texture.
std::vector<SDL_Vertex> TurnedImage() {
    // The corners run round the square from the top left of the texture. The first lies at x =
    // -78.05 and the third at x = 1158.05, so the left and right tips are off the frame.
    return {At(-78.05f, 663.49f, 0, 0), At(796.01f, 301.45f, 1, 0), At(1158.05f, 1175.51f, 1, 1),
            At(283.99f, 1537.55f, 0, 1)};
}

TEST(TriangleClipper, SafeTrianglesPassUntouched) {
    TriangleClipper clipper;
    std::vector<SDL_Vertex> small = {At(10, 10, 0, 0), At(200, 10, 1, 0), At(10, 200, 0, 1)};
    std::vector<int> indices = {0, 1, 2};
    EXPECT_FALSE(clipper.Clip(small, indices, kFrame, 780));
    // The large triangle has its corners exactly on the frame's edges, which still counts as
    // inside.
    std::vector<SDL_Vertex> large = {At(0, 0, 0, 0), At(1080, 0, 1, 0), At(0, 1920, 0, 1)};
    EXPECT_FALSE(clipper.Clip(large, indices, kFrame, 0)) << "untextured triangles need no split";
}

TEST(TriangleClipper, ATurnedImageIsCutToTheFrameAndSplitKeepingItsTexture) {
    TriangleClipper clipper;
    std::vector<SDL_Vertex> image = TurnedImage();
    std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(clipper.Clip(image, indices, kFrame, 780));
    const std::vector<SDL_Vertex>& out = clipper.vertices();
    ASSERT_GT(clipper.indices().size(), indices.size());
    // The texture follows the same affine map as before the cut: u and v from the position.
    const SDL_FPoint origin = image[0].position;
    // The two edges from the first corner serve as texture axes. They are perpendicular, so
    // projecting a point on one and dividing by its squared length gives u or v alone: at the
    // second corner the offset equals uAxis and u is 1.
    SDL_FPoint uAxis{image[1].position.x - origin.x, image[1].position.y - origin.y};
    SDL_FPoint vAxis{image[3].position.x - origin.x, image[3].position.y - origin.y};
    float uLength = uAxis.x * uAxis.x + uAxis.y * uAxis.y, vLength = vAxis.x * vAxis.x + vAxis.y * vAxis.y;
    for (int index : clipper.indices()) {
        const SDL_Vertex& v = out[index];
        EXPECT_GE(v.position.x, 0);
        EXPECT_LE(v.position.x, 1080);
        EXPECT_GE(v.position.y, 0);
        EXPECT_LE(v.position.y, 1920);
        float dx = v.position.x - origin.x, dy = v.position.y - origin.y;
        EXPECT_NEAR(v.tex_coord.x, (dx * uAxis.x + dy * uAxis.y) / uLength, 1e-3);
        EXPECT_NEAR(v.tex_coord.y, (dx * vAxis.x + dy * vAxis.y) / vLength, 1e-3);
    }
    for (std::size_t i = 0; i < clipper.indices().size(); i += 3) {
        std::vector<SDL_Vertex> one = {out[clipper.indices()[i]], out[clipper.indices()[i + 1]],
                                       out[clipper.indices()[i + 2]]};
        // Twice the area times the texture size must stay below 2^27, about 134 million. Half of
        // the uncut square gives about 946 * 946 * 780, or 698 million, so cutting to the frame is
        // not enough and the triangles must also be split.
        EXPECT_LT(AreaOf(one, {0, 1, 2}) * 2 * 780, double(1 << 27)) << "a triangle still too large for SDL";
    }
    // Nothing drawn twice and only the corners off the frame lost (the left and right tips, about 2 %).
    double whole = AreaOf(image, indices);
    EXPECT_LT(AreaOf(out, clipper.indices()), whole);
    EXPECT_GT(AreaOf(out, clipper.indices()), whole * 0.95);
}

TEST(TriangleClipper, TrianglesWhollyOutsideVanish) {
    TriangleClipper clipper;
    std::vector<SDL_Vertex> away = {At(-500, -500, 0, 0), At(-100, -500, 1, 0), At(-500, -100, 0, 1)};
    // True with an empty result means that there is nothing to draw; false would tell the caller
    // to draw the original.
    ASSERT_TRUE(clipper.Clip(away, std::vector<int>{0, 1, 2}, kFrame, 64));
    EXPECT_TRUE(clipper.indices().empty());
}

TEST(TriangleClipper, ARectangleAcrossTheEdgeKeepsExactlyItsInsidePart) {
    TriangleClipper clipper;
    std::vector<SDL_Vertex> quad = {At(-100, 100, 0, 0), At(300, 100, 1, 0), At(300, 300, 1, 1), At(-100, 300, 0, 1)};
    ASSERT_TRUE(clipper.Clip(quad, std::vector<int>{0, 1, 2, 0, 2, 3}, kFrame, 16));
    // The quad is 400 wide with 100 of it left of the frame, so 300 by 200 remains.
    EXPECT_NEAR(AreaOf(clipper.vertices(), clipper.indices()), 300.0 * 200.0, 1e-2);
    for (const SDL_Vertex& v : clipper.vertices()) {
        if (v.position.x == 0) {
            // The cut at x = 0 lies 100 of 400 along the top edge, so u there is 0.25.
            EXPECT_NEAR(v.tex_coord.x, 0.25f, 1e-5);
        }
    }
}

}  // namespace
