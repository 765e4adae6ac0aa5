/*
 * Records a frame's draws as commands with their own copies of vertices and indices, and works out
 * how little of the frame has to be painted. After Reset, AddClear and AddTriangles append
 * commands with a pixel box, a solid area and a hash. HoldSlightMoves may then put back old
 * positions, and FindVisible, which has to come after it, trims what later solid draws hide.
 * Damage compares two lists and returns the boxes outside which both show the same. Rectangles are
 * half-open: x + width is the first column outside.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

static_assert(sizeof(SDL_Vertex) == 20, "vertices are compared byte by byte: no padding");

// FNV-1a over 8-byte words (a byte at a time for the tail): only needs to tell frames apart,
// and Same compares the bytes themselves.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
        // Multiplying carries a difference only towards higher bits; this folds the high bits back
        // so that they reach the low ones too.
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// How far ahead a changed command is looked for before it counts as new or gone.
constexpr int kLookAhead = 8;

}  // namespace

RectInt DrawList::Intersect(const RectInt& a, const RectInt& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely share an edge do not overlap: columns 0 to 10 and 10 to 20 give x0 =
    // x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

RectInt DrawList::Union(const RectInt& a, const RectInt& b) {
    // An empty rectangle still has a position, which would stretch the result if it took part.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Worked out in double, since width times height could overflow an int.
double Area(const RectInt& r) { return DrawList::IsEmpty(r) ? 0 : static_cast<double>(r.width) * r.height; }

// What merging two boxes paints that neither needs.
double Waste(const RectInt& a, const RectInt& b) { return Area(DrawList::Union(a, b)) - Area(a) - Area(b); }

}  // namespace

void DrawList::AddBox(std::vector<RectInt>& boxes, RectInt r) {
    if (IsEmpty(r)) return;
    // Boxes that touch or lie close become one: a draw call per box is not free either.
    for (std::size_t i = 0; i < boxes.size();) {
        // Two 100 by 100 boxes 10 pixels apart waste 21000 - 20000 = 1000 pixels, under the limit
        // of 0.25 * 20000 + 1024 = 6024, so they merge.
        if (Waste(boxes[i], r) <= 0.25 * (Area(boxes[i]) + Area(r)) + 1024) {
            r = Union(boxes[i], r);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown box may now lie close to boxes already passed over, so the search starts
            // again.
            i = 0;
        } else {
            ++i;
        }
    }
    boxes.push_back(r);
    // Too many boxes: merge the pair that wastes least, whatever the waste. bestB is always the
    // later of the two, so erasing it leaves bestA's index valid.
    while (boxes.size() > kMaxBoxes) {
        std::size_t bestA = 0, bestB = 1;
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                if (Waste(boxes[a], boxes[b]) < Waste(boxes[bestA], boxes[bestB])) bestA = a, bestB = b;
            }
        }
        boxes[bestA] = Union(boxes[bestA], boxes[bestB]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

void DrawList::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    // Until FindVisible has run, the whole output counts as uncovered.
    uncovered_ = {0, 0, width, height};
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::Add(Command command) {
    // A command counts as wholly visible until FindVisible trims it, so a list can be drawn
    // without that step.
    command.visible = command.box;
    commands_.push_back(command);
}

void DrawList::AddClear(SDL_Color color) {
    Command command;
    command.clear = true;
    command.color = color;
    command.box = {0, 0, width_, height_};
    command.covered = static_cast<double>(width_) * height_;
    // A clear replaces every pixel whatever its alpha, so it is solid over the whole output and
    // hides all that was recorded before it.
    command.opaque = true;
    command.solid = command.box;
    command.hash = Mix(1, &color, sizeof color);
    Add(command);
}

// Appends one draw and returns true, or returns false and records nothing when there are no
// vertices or the box, cut to the output and the clip, is empty. The clip is copied, so the
// pointer is needed only during the call.
bool DrawList::AddTriangles(std::uint64_t texture, SDL_Texture* sdlTexture, std::span<const SDL_Vertex> vertices,
                            std::span<const int> indices, const RectInt* clip, double covered, bool opaqueTexture) {
    if (vertices.empty()) return false;
    Command command;
    command.covered = covered;
    command.texture = texture;
    command.sdlTexture = sdlTexture;
    command.clipped = clip != nullptr;
    if (clip) command.clip = *clip;

    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    RectInt box{0, 0, 0, 0};
    // A NaN or far-off corner: assume the whole output.
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) && x0 > -1e6f &&
        y0 > -1e6f && x1 < 1e6f && y1 < 1e6f) {
        // Rounded outwards with a pixel to spare: corners at 10.2 and 19.5 give left 10 and width
        // 20 - 10 + 1 = 11. The bounds tested above also keep the conversion to int in range.
        int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
        box = {left, top, static_cast<int>(std::ceil(x1)) - left + 1, static_cast<int>(std::ceil(y1)) - top + 1};
    } else {
        box = {0, 0, width_, height_};
    }
    box = Intersect(box, {0, 0, width_, height_});
    if (clip) box = Intersect(box, *clip);
    if (IsEmpty(box)) return false;  // paints nothing
    command.box = box;
    command.opaque = opaqueTexture || texture == 0;
    // Alpha is interpolated across a triangle, so a single corner below 255 makes the whole draw
    // need blending.
    for (const SDL_Vertex& v : vertices) command.opaque = command.opaque && v.color.a == 255;
    // The clip may cut the rectangle, and only what is really painted may hide other draws.
    if (command.opaque) command.solid = Intersect(FilledRect(vertices, indices), box);
    // Positions rather than pointers, because later draws can make the vectors reallocate. The
    // indices are stored unchanged, so they count from this draw's first vertex and not from the
    // start of vertices_.
    command.firstVertex = static_cast<int>(vertices_.size());
    command.vertexCount = static_cast<int>(vertices.size());
    command.firstIndex = static_cast<int>(indices_.size());
    command.indexCount = static_cast<int>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());

    // The hash takes in the texture, clip, vertices and indices that Same goes on to compare, so
    // equal draws get equal hashes and a differing hash settles the matter without reading the
    // vertices.
    std::uint64_t hash = Mix(14695981039346656037ull, &texture, sizeof texture);
    hash = Mix(hash, &command.clipped, sizeof command.clipped);
    if (clip) hash = Mix(hash, clip, sizeof *clip);
    hash = Mix(hash, vertices.data(), vertices.size_bytes());
    command.hash = Mix(hash, indices.data(), indices.size_bytes());
    Add(command);
    return true;
}

// Finds the whole pixels filled by two triangles that make up an upright rectangle. Any other
// shape gives an empty result, which merely means that the draw hides nothing.
RectInt DrawList::FilledRect(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    // Two triangles, as six indices or six vertices in order.
    std::size_t count = indices.empty() ? vertices.size() : indices.size();
    if (count != 6) return {};
    SDL_FPoint p[6];
    for (std::size_t i = 0; i < 6; ++i) {
        int index = indices.empty() ? static_cast<int>(i) : indices[i];
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return {};
        p[i] = vertices[static_cast<std::size_t>(index)].position;
    }
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const SDL_FPoint& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    // Written as a negated test so that a NaN size, which fails every comparison, is turned away
    // as well.
    if (!(x1 - x0 >= 1) || !(y1 - y0 >= 1) || x0 < -1e6f || y0 < -1e6f || x1 > 1e6f || y1 > 1e6f) return {};
    // Each triangle has three different corners of the box and misses one; the two halves of the
    // box miss opposite corners (bit 0: right, bit 1: bottom).
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const SDL_FPoint& q = p[t * 3 + k];
            bool left = q.x == x0, top = q.y == y0;
            // Exact comparison is intended: a corner off the box's corners, as in a rotated quad,
            // means that the shape does not fill its box.
            if ((!left && q.x != x1) || (!top && q.y != y1)) return {};
            int corner = (left ? 0 : 1) | (top ? 0 : 2);
            if (seen & (1 << corner)) return {};
            seen |= 1 << corner;
        }
        // Three different corners are seen, so one bit is clear. Top left, top right and bottom
        // left set 0b0111, which leaves corner 3, the bottom right.
        missing[t] = seen == 0b1110 ? 0 : seen == 0b1101 ? 1 : seen == 0b1011 ? 2 : 3;
    }
    // Opposite corners are 0 and 3 or 1 and 2, and both pairs XOR to 3. With another pair the
    // triangles would overlap and leave part of the box unpainted.
    if ((missing[0] ^ missing[1]) != 3) return {};
    // Pixels lying wholly inside: their centres are inside, away from every edge.
    int left = static_cast<int>(std::ceil(x0)), top = static_cast<int>(std::ceil(y0));
    // Rounded inwards, unlike a command's box: edges at 10.2 and 19.5 fill columns 11 to 18.
    int right = static_cast<int>(std::floor(x1)), bottom = static_cast<int>(std::floor(y1));
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// Finds the solid part of a rectangle whose texture is opaque only within texels, by mapping that
// area back through the texture coordinates to pixels. Returns empty whenever the mapping is not a
// plain stretch along each axis, or a corner is not fully opaque.
RectInt DrawList::InnerSolid(std::span<const SDL_Vertex> vertices, std::span<const int> indices, int textureWidth,
                            int textureHeight, const RectInt& texels) {
    if (IsEmpty(texels) || textureWidth <= 0 || textureHeight <= 0) return {};
    // Passing this check also means that the indices are in range and that each corner lies
    // exactly on a side of the box, which the lookups below rely on.
    RectInt filled = FilledRect(vertices, indices);
    if (IsEmpty(filled)) return {};
    std::size_t count = indices.empty() ? vertices.size() : indices.size();
    auto corner = [&](std::size_t i) -> const SDL_Vertex& {
        return vertices[indices.empty() ? i : static_cast<std::size_t>(indices[i])];
    };
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SDL_Vertex& v = corner(i);
        if (v.color.a != 255) return {};
        if (i == 0 || v.position.x < x0) x0 = v.position.x;
        if (i == 0 || v.position.x > x1) x1 = v.position.x;
        if (i == 0 || v.position.y < y0) y0 = v.position.y;
        if (i == 0 || v.position.y > y1) y1 = v.position.y;
    }
    // Each side's corners share one texture coordinate.
    float u[2] = {-1, -1}, t[2] = {-1, -1};
    for (std::size_t i = 0; i < count; ++i) {
        const SDL_Vertex& v = corner(i);
        float& su = u[v.position.x == x0 ? 0 : 1];
        float& sv = t[v.position.y == y0 ? 0 : 1];
        // Corners of one side that disagree mean a rotated or skewed texture, which cannot be
        // mapped axis by axis. -1 marks a side not seen yet.
        if ((su >= 0 && su != v.tex_coord.x) || (sv >= 0 && sv != v.tex_coord.y)) return {};
        su = v.tex_coord.x, sv = v.tex_coord.y;
    }
    // Equal coordinates on opposite sides would make range divide by zero.
    if (u[0] == u[1] || t[0] == t[1]) return {};
    // The pixels whose centres map at least a texel inside texels: every texel the filter reads is opaque.
    auto range = [](float a0, float a1, float c0, float c1, int size, int from, int to, int& first, int& end) {
        // Pixels 0 to 100 showing all of a 50 texel texture, with texels 10 to 40 opaque, give p =
        // 11 / 50 * 100 = 22 and q = 39 / 50 * 100 = 78.
        float s0 = c0 * static_cast<float>(size), s1 = c1 * static_cast<float>(size);
        float p = a0 + (static_cast<float>(from + 1) - s0) / (s1 - s0) * (a1 - a0);
        float q = a0 + (static_cast<float>(to - 1) - s0) / (s1 - s0) * (a1 - a0);
        // A mirrored texture runs backwards, so its ends come out in reverse order.
        if (p > q) std::swap(p, q);
        first = static_cast<int>(std::ceil(std::max(p, a0)));
        end = static_cast<int>(std::floor(std::min(q, a1)));
        return end > first;
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!range(x0, x1, u[0], u[1], textureWidth, texels.x, texels.x + texels.width, left, right) ||
        !range(y0, y1, t[0], t[1], textureHeight, texels.y, texels.y + texels.height, top, bottom))
        return {};
    return Intersect({left, top, right - left, bottom - top}, filled);
}

// Trims r by the covers as far as the rest stays one rectangle: a cover counts only when it spans
// the full width or height and reaches an edge. One in a corner or the middle changes nothing, so
// the result may be larger than what really shows but never smaller.
RectInt DrawList::Uncovered(RectInt r, const std::vector<RectInt>& covers) {
    // One trim can make a cover skipped earlier span the rest. In a 100 by 100 box, a cover over
    // the top right, x 50 to 100 and y 0 to 50, does nothing until another has taken x 0 to 60;
    // the next pass then cuts the top half off.
    for (bool changed = true; changed && !IsEmpty(r);) {
        changed = false;
        for (const RectInt& c : covers) {
            if (IsEmpty(r)) break;
            int cx1 = c.x + c.width, cy1 = c.y + c.height, rx1 = r.x + r.width, ry1 = r.y + r.height;
            bool acrossX = c.x <= r.x && cx1 >= rx1, acrossY = c.y <= r.y && cy1 >= ry1;
            RectInt before = r;
            if (acrossX && acrossY) {
                r = {};
            } else if (acrossX && c.y <= r.y && cy1 > r.y) {  // a band over the top
                r = {r.x, cy1, r.width, ry1 - cy1};
            } else if (acrossX && c.y < ry1 && cy1 >= ry1) {  // over the bottom
                r = {r.x, r.y, r.width, c.y - r.y};
            } else if (acrossY && c.x <= r.x && cx1 > r.x) {  // over the left
                r = {cx1, r.y, rx1 - cx1, r.height};
            } else if (acrossY && c.x < rx1 && cx1 >= rx1) {  // over the right
                r = {r.x, r.y, c.x - r.x, r.height};
            }
            if (IsEmpty(r)) r = {};
            changed = changed || before != r;
        }
    }
    return r;
}

// Replaces into with a larger rectangle lying wholly within the two together, so that it is still
// solid everywhere. It may drop edges of either: 100 by 50 blocks stacked with a shift of 10 share
// 90 columns and give 90 by 100.
bool DrawList::Join(RectInt& into, const RectInt& r) {
    int ax1 = into.x + into.width, ay1 = into.y + into.height, bx1 = r.x + r.width, by1 = r.y + r.height;
    int x0 = std::max(into.x, r.x), x1 = std::min(ax1, bx1), y0 = std::max(into.y, r.y), y1 = std::min(ay1, by1);
    RectInt best;
    // One above the other, touching or overlapping: the shared width over both heights.
    if (x1 > x0 && r.y <= ay1 && into.y <= by1) {
        best = {x0, std::min(into.y, r.y), x1 - x0, std::max(ay1, by1) - std::min(into.y, r.y)};
    }
    // Side by side.
    if (y1 > y0 && r.x <= ax1 && into.x <= bx1) {
        RectInt beside{std::min(into.x, r.x), y0, std::max(ax1, bx1) - std::min(into.x, r.x), y1 - y0};
        if (Area(beside) > Area(best)) best = beside;
    }
    // A join is only worth taking when it beats both rectangles alone; otherwise into stays as it
    // was.
    if (Area(best) <= std::max(Area(into), Area(r))) return false;
    into = best;
    return true;
}

// Splits visible minus hidden into parts that do not overlap, since a blended draw would show
// twice where they did. The rows above and below take the full width, the sides only hidden's
// height. A 50 by 40 hole inside 100 by 100 leaves parts adding up to 8000 pixels. hidden has to
// lie inside visible.
int DrawList::Around(const RectInt& visible, const RectInt& hidden, RectInt parts[4]) {
    if (IsEmpty(hidden)) {
        parts[0] = visible;
        return IsEmpty(visible) ? 0 : 1;
    }
    const RectInt& v = visible;
    const RectInt& h = hidden;
    const RectInt candidates[4] = {
        {v.x, v.y, v.width, h.y - v.y},                                              // above
        {v.x, h.y + h.height, v.width, v.y + v.height - (h.y + h.height)},           // below
        {v.x, h.y, h.x - v.x, h.height},                                             // left
        {h.x + h.width, h.y, v.x + v.width - (h.x + h.width), h.height},             // right
    };
    int count = 0;
    for (const RectInt& part : candidates) {
        if (!IsEmpty(part)) parts[count++] = part;
    }
    return count;
}

void DrawList::AddJoined(const RectInt& solid) {
    constexpr std::size_t kMaxJoined = 4;
    for (RectInt& joined : joined_) {
        // The first rectangle that can grow takes the new one in, so the result depends on the
        // order in which they come.
        if (Join(joined, solid)) return;
    }
    if (joined_.size() < kMaxJoined) {
        joined_.push_back(solid);
        return;
    }
    auto smallest = std::min_element(joined_.begin(), joined_.end(),
                                     [](const RectInt& a, const RectInt& b) { return Area(a) < Area(b); });
    // With the list full, a new rectangle gets in only by being larger than the smallest kept.
    if (Area(*smallest) < Area(solid)) *smallest = solid;
}

// Sets visible and hidden on each command and returns an estimate of the pixels still to be
// painted.
double DrawList::FindVisible() {
    // Only the largest solid rectangles are kept: a few do nearly all the hiding.
    constexpr std::size_t kMaxCovers = 8;
    covers_.clear();
    // Besides, later solid rectangles joined where they touch (a stack of blocks), which may hide
    // the middle of a command.
    joined_.clear();
    double covered = 0;
    // From last to first, because later draws lie on top. A command's own solid area is added only
    // after its visible part is known, so it never hides itself.
    for (std::size_t i = commands_.size(); i-- > 0;) {
        Command& command = commands_[i];
        command.visible = Uncovered(Uncovered(command.box, covers_), joined_);
        command.hidden = {};
        for (const RectInt& joined : joined_) {
            // A hole that trimming cannot remove; of several, only the largest overlap is kept.
            RectInt hidden = Intersect(command.visible, joined);
            if (Area(hidden) > Area(command.hidden)) command.hidden = hidden;
        }
        // Each part around it is a call of its own: only worth it for a good many pixels.
        if (Area(command.hidden) < kMinHidden) command.hidden = {};
        double box = Area(command.box);
        // Assumes the painted pixels are spread evenly over the box: 600 covered in a box of 1000
        // with 500 showing counts as 300.
        if (box > 0) covered += command.covered * (Area(command.visible) - Area(command.hidden)) / box;
        if (IsEmpty(command.solid)) continue;
        AddJoined(command.solid);
        if (covers_.size() < kMaxCovers) {
            covers_.push_back(command.solid);
            continue;
        }
        auto smallest = std::min_element(covers_.begin(), covers_.end(),
                                         [](const RectInt& a, const RectInt& b) { return Area(a) < Area(b); });
        if (Area(*smallest) < Area(command.solid)) *smallest = command.solid;
    }
    // The gap is kept as a single rectangle, so it may include pixels that are in fact covered.
    uncovered_ = Uncovered({0, 0, width_, height_}, covers_);
    return covered;
}

bool DrawList::Same(const Command& mine, const DrawList& other, const Command& theirs) const {
    if (mine.hash != theirs.hash || mine.clear != theirs.clear) return false;
    if (mine.clear) return std::memcmp(&mine.color, &theirs.color, sizeof mine.color) == 0;
    if (mine.texture != theirs.texture || mine.clipped != theirs.clipped || mine.vertexCount != theirs.vertexCount ||
        mine.indexCount != theirs.indexCount)
        return false;
    if (mine.clipped && mine.clip != theirs.clip) return false;
    // The counts were found equal above, so both sides hold as many bytes as are compared. A byte
    // comparison can call equal floats different, such as 0 and -0, which costs a repaint but
    // never misses a change.
    return std::memcmp(vertices(mine), other.vertices(theirs), sizeof(SDL_Vertex) * mine.vertexCount) == 0 &&
           std::memcmp(indices(mine), other.indices(theirs), sizeof(int) * mine.indexCount) == 0;
}

namespace {

bool ChannelsWithin(const SDL_Color& a, const SDL_Color& b, int most) {
    // The channels are promoted to int before subtracting, so a negative difference does not wrap
    // round.
    return std::abs(a.r - b.r) <= most && std::abs(a.g - b.g) <= most && std::abs(a.b - b.b) <= most &&
           std::abs(a.a - b.a) <= most;
}

}  // namespace

// Tells whether two commands are the same draw apart from vertex positions and up to maxColor per
// colour channel. move becomes the largest shift of any vertex along either axis, not the
// distance: 3 across and 4 down give 4. It is complete only when the result is true.
bool DrawList::Moved(const Command& mine, const DrawList& previous, const Command& theirs, int maxColor,
                     float& move) const {
    move = 0;
    if (mine.clear != theirs.clear) return false;
    if (mine.clear) return ChannelsWithin(mine.color, theirs.color, maxColor);
    if (mine.texture != theirs.texture || mine.clipped != theirs.clipped || mine.vertexCount != theirs.vertexCount ||
        mine.indexCount != theirs.indexCount || (mine.clipped && mine.clip != theirs.clip))
        return false;
    if (std::memcmp(indices(mine), previous.indices(theirs), sizeof(int) * mine.indexCount) != 0) return false;
    const SDL_Vertex* a = vertices(mine);
    const SDL_Vertex* b = previous.vertices(theirs);
    for (int k = 0; k < mine.vertexCount; ++k) {
        if (a[k].tex_coord.x != b[k].tex_coord.x || a[k].tex_coord.y != b[k].tex_coord.y ||
            !ChannelsWithin(a[k].color, b[k].color, maxColor))
            return false;
        move = std::max(
            {move, std::abs(a[k].position.x - b[k].position.x), std::abs(a[k].position.y - b[k].position.y)});
    }
    return true;
}

// Commands are paired by their place in the list, so a single one added or removed makes the
// change more than slight. A move of exactly maxMove still passes, while HoldSlightMoves requires
// less.
bool DrawList::SlightChange(const DrawList& previous, float maxMove, int maxColor) const {
    if (width_ != previous.width_ || height_ != previous.height_ || commands_.size() != previous.commands_.size())
        return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        float move = 0;
        if (!Moved(commands_[i], previous, previous.commands_[i], maxColor, move) || move > maxMove) return false;
    }
    return true;
}

// Gives draws that barely moved their previous vertices and hash, so that Damage finds them
// unchanged. Returns how many were put back. If previous was itself held, small steps add up: at
// 0.2 a frame with maxMove 0.5, the third step is 0.6 away and goes through.
int DrawList::HoldSlightMoves(const DrawList& previous, float maxMove) {
    if (width_ != previous.width_ || height_ != previous.height_) return 0;
    int held = 0;
    std::size_t j = 0;
    for (Command& mine : commands_) {
        // Its match: the next of previous's that is the same draw, lying less than maxMove away.
        for (std::size_t k = j; k < std::min(previous.commands_.size(), j + kLookAhead); ++k) {
            const Command& theirs = previous.commands_[k];
            float move = 0;
            if (!Moved(mine, previous, theirs, 0, move) || move >= maxMove) continue;
            // Later commands match only beyond this one, which keeps the pairs in order. Without a
            // match j stays, so a new command does not use up an old one.
            j = k + 1;
            if (move > 0) {
                // Moved found the indices and the vertex count equal, so overwriting the vertices
                // in place is enough.
                std::memcpy(vertices_.data() + mine.firstVertex, previous.vertices(theirs),
                            sizeof(SDL_Vertex) * mine.vertexCount);
                // Everything worked out from the vertices comes along; the places in this list stay.
                Command kept = theirs;
                kept.firstVertex = mine.firstVertex;
                kept.firstIndex = mine.firstIndex;
                // The previous frame's visible part was trimmed by that frame's draws and does not
                // hold for this one.
                kept.visible = kept.box;
                mine = kept;
                ++held;
            }
            break;
        }
    }
    return held;
}

// Walks both lists together and collects the boxes of commands that are not in both. Lists of
// different sizes have nothing to compare, so the whole output is returned.
std::vector<RectInt> DrawList::Damage(const DrawList& previous) const {
    if (width_ != previous.width_ || height_ != previous.height_) return {{0, 0, width_, height_}};
    const auto& mine = commands_;
    const auto& theirs = previous.commands_;
    std::vector<RectInt> damage;
    std::size_t i = 0, j = 0;
    // Matched pairs keep their order, so a pixel outside the damage sees the same commands, in
    // the same order, in both frames.
    while (i < mine.size() && j < theirs.size()) {
        if (Same(mine[i], previous, theirs[j])) {
            ++i, ++j;
            continue;
        }
        // 0 can stand for not found, because both searches start at index 1 or later.
        std::size_t found = 0;
        for (std::size_t k = j + 1; k < std::min(theirs.size(), j + 1 + kLookAhead) && !found; ++k) {
            if (Same(mine[i], previous, theirs[k])) found = k;
        }
        if (found) {  // some of the old ones are gone
            // With A, B, C before and A, C now, C is found one further on, so only B's box needs
            // repainting.
            for (; j < found; ++j) AddBox(damage, theirs[j].box);
            continue;
        }
        for (std::size_t k = i + 1; k < std::min(mine.size(), i + 1 + kLookAhead) && !found; ++k) {
            if (Same(mine[k], previous, theirs[j])) found = k;
        }
        if (found) {  // some new ones came
            for (; i < found; ++i) AddBox(damage, mine[i].box);
            continue;
        }
        // Neither command turns up soon in the other list, so they count as one changed draw: its
        // new place needs painting and its old one needs uncovering.
        AddBox(damage, mine[i].box);
        AddBox(damage, theirs[j].box);
        ++i, ++j;
    }
    // Once one list has run out, whatever is left in the other is new or gone.
    for (; i < mine.size(); ++i) AddBox(damage, mine[i].box);
    for (; j < theirs.size(); ++j) AddBox(damage, theirs[j].box);
    return damage;
}

}  // namespace engine
