#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

static_assert(sizeof(SDL_Vertex) == 20, "vertices are compared byte by byte: no padding");

std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;  // FNV-1a
    return hash;
}

// How far ahead a changed command is looked for before it counts as new or gone.
constexpr int kLookAhead = 8;

}  // namespace

RectInt DrawList::Intersect(const RectInt& a, const RectInt& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

RectInt DrawList::Union(const RectInt& a, const RectInt& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

double Area(const RectInt& r) { return DrawList::IsEmpty(r) ? 0 : static_cast<double>(r.width) * r.height; }

// What merging two boxes paints that neither needs.
double Waste(const RectInt& a, const RectInt& b) { return Area(DrawList::Union(a, b)) - Area(a) - Area(b); }

}  // namespace

void DrawList::AddBox(std::vector<RectInt>& boxes, RectInt r) {
    if (IsEmpty(r)) return;
    // Boxes that touch or lie close become one: a draw call per box is not free either.
    for (std::size_t i = 0; i < boxes.size();) {
        if (Waste(boxes[i], r) <= 0.25 * (Area(boxes[i]) + Area(r)) + 1024) {
            r = Union(boxes[i], r);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    boxes.push_back(r);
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
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::Add(Command command) { commands_.push_back(command); }

void DrawList::AddClear(SDL_Color color) {
    Command command;
    command.clear = true;
    command.color = color;
    command.box = {0, 0, width_, height_};
    command.hash = Mix(1, &color, sizeof color);
    Add(command);
}

void DrawList::AddTriangles(std::uint64_t texture, SDL_Texture* sdlTexture, std::span<const SDL_Vertex> vertices,
                            std::span<const int> indices, const RectInt* clip, double covered) {
    Command command;
    command.covered = covered;
    command.texture = texture;
    command.sdlTexture = sdlTexture;
    command.clipped = clip != nullptr;
    if (clip) command.clip = *clip;
    command.firstVertex = static_cast<int>(vertices_.size());
    command.vertexCount = static_cast<int>(vertices.size());
    command.firstIndex = static_cast<int>(indices_.size());
    command.indexCount = static_cast<int>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());

    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    RectInt box{0, 0, 0, 0};
    // A NaN or far-off corner: assume the whole output.
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) && x0 > -1e6f &&
        y0 > -1e6f && x1 < 1e6f && y1 < 1e6f) {
        int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
        box = {left, top, static_cast<int>(std::ceil(x1)) - left + 1, static_cast<int>(std::ceil(y1)) - top + 1};
    } else {
        box = {0, 0, width_, height_};
    }
    box = Intersect(box, {0, 0, width_, height_});
    if (clip) box = Intersect(box, *clip);
    command.box = box;

    std::uint64_t hash = Mix(14695981039346656037ull, &texture, sizeof texture);
    hash = Mix(hash, &command.clipped, sizeof command.clipped);
    if (clip) hash = Mix(hash, clip, sizeof *clip);
    hash = Mix(hash, vertices.data(), vertices.size_bytes());
    command.hash = Mix(hash, indices.data(), indices.size_bytes());
    Add(command);
}

bool DrawList::Same(const Command& mine, const DrawList& other, const Command& theirs) const {
    if (mine.hash != theirs.hash || mine.clear != theirs.clear) return false;
    if (mine.clear) return std::memcmp(&mine.color, &theirs.color, sizeof mine.color) == 0;
    if (mine.texture != theirs.texture || mine.clipped != theirs.clipped || mine.vertexCount != theirs.vertexCount ||
        mine.indexCount != theirs.indexCount)
        return false;
    if (mine.clipped && (mine.clip.x != theirs.clip.x || mine.clip.y != theirs.clip.y ||
                         mine.clip.width != theirs.clip.width || mine.clip.height != theirs.clip.height))
        return false;
    return std::memcmp(vertices(mine), other.vertices(theirs), sizeof(SDL_Vertex) * mine.vertexCount) == 0 &&
           std::memcmp(indices(mine), other.indices(theirs), sizeof(int) * mine.indexCount) == 0;
}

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
        std::size_t found = 0;
        for (std::size_t k = j + 1; k < std::min(theirs.size(), j + 1 + kLookAhead) && !found; ++k) {
            if (Same(mine[i], previous, theirs[k])) found = k;
        }
        if (found) {  // some of the old ones are gone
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
        AddBox(damage, mine[i].box);
        AddBox(damage, theirs[j].box);
        ++i, ++j;
    }
    for (; i < mine.size(); ++i) AddBox(damage, mine[i].box);
    for (; j < theirs.size(); ++j) AddBox(damage, theirs[j].box);
    return damage;
}

}  // namespace engine
