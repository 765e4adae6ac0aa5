/*
 * Cuts triangles to a target area and halves those too large for their texture. Clip first scans
 * the input and returns false at no further cost if every triangle fits, leaving its output
 * vectors as they were. Otherwise it rebuilds the whole list: each triangle is clipped to a
 * polygon, fanned back into triangles and split recursively, and the pieces are appended to
 * vertices_ and indices_. The texture size is stored first because the size test reads it
 * throughout.
 */
#include "engine/render/TriangleClipper.h"

#include <cmath>

namespace engine {

namespace {

// SDL keeps positions with one fractional bit, so its doubled area is 4 x |cross|; times the texture size it
// must stay below 2^31. A quarter of that leaves room for its rounding.
constexpr double kMaxCrossTimesTexels = static_cast<double>(1 << 27);
// Bounds the recursion: each level halves the area, so 16 levels divide it by 65536.
constexpr int kMaxSplitDepth = 16;

// Twice the triangle's area, without sign so that either winding gives the same answer. The
// products are taken in double to keep large coordinates precise.
double Cross(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                     static_cast<double>(b.position.y - a.position.y) * (c.position.x - a.position.x));
}

float SquaredLength(const SDL_Vertex& a, const SDL_Vertex& b) {
    float x = b.position.x - a.position.x, y = b.position.y - a.position.y;
    return x * x + y * y;
}

// Points on the border count as inside, in agreement with the >= 0 test in CutBy.
bool Inside(const SDL_Vertex& v, const SDL_FRect& area) {
    return v.position.x >= area.x && v.position.x <= area.x + area.w && v.position.y >= area.y &&
           v.position.y <= area.y + area.h;
}

// With t from 0 to 1 the result stays within a byte; rounding makes 0 and 255 meet at 128.
Uint8 Mix(Uint8 a, Uint8 b, float t) {
    return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    v.color = {Mix(a.color.r, b.color.r, t), Mix(a.color.g, b.color.g, t), Mix(a.color.b, b.color.b, t),
               Mix(a.color.a, b.color.a, t)};
    return v;
}

// One Sutherland-Hodgman step: keeps the part of the polygon where side(v) >= 0 (side is linear in position).
template <class Side>
void CutBy(const std::vector<SDL_Vertex>& polygon, std::vector<SDL_Vertex>& out, Side side) {
    // out must not be the polygon being read, as it is emptied first.
    out.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const SDL_Vertex& from = polygon[i];
        const SDL_Vertex& to = polygon[(i + 1) % polygon.size()];
        float a = side(from), b = side(to);
        if (a >= 0) out.push_back(from);
        // The signs differ here, so a - b cannot be zero. With a = 30 and b = -10 the crossing
        // lies at t = 0.75, three quarters of the way to the next corner.
        if ((a >= 0) != (b >= 0)) out.push_back(Between(from, to, a / (a - b)));
    }
}

}  // namespace

// Size 0 turns the test off for untextured triangles. With a 780 texel texture, a right triangle
// with legs of 780 pixels gives 608400 x 780, about 475 million, against a limit of about 134
// million; two rounds of halving bring it to about 119 million.
bool TriangleClipper::TooLarge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const {
    return textureSize_ > 0 && Cross(a, b, c) * textureSize_ > kMaxCrossTimesTexels;
}

bool TriangleClipper::Clip(std::span<const SDL_Vertex> vertices, std::span<const int> indices, const SDL_FRect& area,
                           int textureSize) {
    textureSize_ = textureSize;
    bool cut = false;
    // One triangle that needs work settles the matter, so the scan stops there. Leftover indices
    // that make no full triple are ignored.
    for (std::size_t i = 0; i + 2 < indices.size() && !cut; i += 3) {
        const SDL_Vertex& a = vertices[indices[i]];
        const SDL_Vertex& b = vertices[indices[i + 1]];
        const SDL_Vertex& c = vertices[indices[i + 2]];
        cut = !Inside(a, area) || !Inside(b, area) || !Inside(c, area) || TooLarge(a, b, c);
    }
    if (!cut) return false;
    vertices_.clear();
    indices_.clear();
    // Triangles that already fit are copied too, because the result replaces the input as a whole.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        AddClipped(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], area);
    }
    return true;
}

void TriangleClipper::AddClipped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_FRect& area) {
    polygon_.assign({a, b, c});
    if (!Inside(a, area) || !Inside(b, area) || !Inside(c, area)) {
        float left = area.x, top = area.y, right = area.x + area.w, bottom = area.y + area.h;
        // The two buffers take turns as input and output; after an even number of cuts the result
        // is back in polygon_, where the fan reads it.
        CutBy(polygon_, next_, [left](const SDL_Vertex& v) { return v.position.x - left; });
        CutBy(next_, polygon_, [right](const SDL_Vertex& v) { return right - v.position.x; });
        CutBy(polygon_, next_, [top](const SDL_Vertex& v) { return v.position.y - top; });
        CutBy(next_, polygon_, [bottom](const SDL_Vertex& v) { return bottom - v.position.y; });
    }
    // A triangle wholly outside ends up with no corners and adds nothing.
    if (polygon_.size() < 3) return;
    // The polygon is convex: a fan from its first corner.
    for (std::size_t k = 1; k + 1 < polygon_.size(); ++k) AddSplit(polygon_[0], polygon_[k], polygon_[k + 1], 0);
}

void TriangleClipper::AddSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
    if (depth < kMaxSplitDepth && TooLarge(a, b, c)) {
        // Halve across the longest edge: the halves stay well shaped.
        float ab = SquaredLength(a, b), bc = SquaredLength(b, c), ca = SquaredLength(c, a);
        if (ab >= bc && ab >= ca) {
            // Both halves use this same vertex, so no gap opens between them, and each keeps the
            // corner order of the original.
            SDL_Vertex middle = Between(a, b, 0.5f);
            AddSplit(a, middle, c, depth + 1);
            AddSplit(middle, b, c, depth + 1);
        } else if (bc >= ca) {
            SDL_Vertex middle = Between(b, c, 0.5f);
            AddSplit(a, b, middle, depth + 1);
            AddSplit(a, middle, c, depth + 1);
        } else {
            SDL_Vertex middle = Between(c, a, 0.5f);
            AddSplit(a, b, middle, depth + 1);
            AddSplit(middle, b, c, depth + 1);
        }
        return;
    }
    // Taken before the insert, so it is the index of a. Pieces do not share vertices.
    int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {first, first + 1, first + 2});
}

}  // namespace engine
