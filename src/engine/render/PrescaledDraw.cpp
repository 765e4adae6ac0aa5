#include "engine/render/PrescaledDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

bool PrescaledDraw::Key::Matches(const Key& other) const {
    return texture == other.texture && sdlTexture == other.sdlTexture && clipped == other.clipped &&
           (!clipped || clip == other.clip) && box == other.box && framed == other.framed && width == other.width &&
           height == other.height && vertices.size() == other.vertices.size() && indices == other.indices &&
           std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

void PrescaledDraw::Describe(const DrawList& list, const DrawList::Command& command, bool framed, Key& key) {
    key.texture = command.texture;
    key.sdlTexture = command.sdlTexture;
    key.clipped = command.clipped;
    key.clip = command.clip;
    key.box = command.box;
    key.framed = framed;
    key.width = list.width();
    key.height = list.height();
    const SDL_Vertex* vertices = list.vertices(command);
    key.vertices.assign(vertices, vertices + command.vertexCount);
    const int* indices = list.indices(command);
    key.indices.assign(indices, indices + command.indexCount);
}

namespace {

// Corners at most half the output beyond its sides: the kept texture spans them all.
bool Near(const DrawList& list, const DrawList::Command& command) {
    const float w = static_cast<float>(list.width()), h = static_cast<float>(list.height());
    const SDL_Vertex* vertices = list.vertices(command);
    for (int i = 0; i < command.vertexCount; ++i) {
        const SDL_FPoint& p = vertices[i].position;
        if (!(p.x >= -w / 2 && p.x <= 1.5f * w && p.y >= -h / 2 && p.y <= 1.5f * h)) return false;
    }
    return true;
}

}  // namespace

std::size_t PrescaledDraw::Find(SDL_Renderer* renderer, const DrawList& list, bool framed, bool mayPaint,
                                bool& repaint) {
    repaint = false;
    const auto& commands = list.commands();
    const double least = static_cast<double>(list.width()) * list.height() / kMinShare;
    std::size_t found = kNone;
    for (std::size_t i = 0; i < commands.size() && found == kNone; ++i) {
        const DrawList::Command& c = commands[i];
        if (!c.clear && c.texture != 0 && c.opaque && static_cast<double>(c.box.width) * c.box.height >= least &&
            Near(list, c)) {
            found = i;
        }
    }
    if (found == kNone) {
        seenValid_ = false;
        if (kept_ && ++unused_ >= kUnusedFrames) Drop();
        return kNone;
    }
    unused_ = 0;
    const DrawList::Command& command = commands[found];
    Describe(list, command, framed, probe_);
    if (holding_ && probe_.Matches(held_)) return found;
    bool stood = seenValid_ && probe_.Matches(seen_);
    std::swap(seen_, probe_);
    seenValid_ = true;
    if (!stood || !mayPaint) return kNone;
    holding_ = Keep(renderer, list, command);
    if (!holding_) return kNone;
    held_ = seen_;
    repaint = true;
    return found;
}

bool PrescaledDraw::Keep(SDL_Renderer* renderer, const DrawList& list, const DrawList::Command& command) {
    // The kept texture spans every corner (texture coordinates must stay within 0 and 1); only the
    // pixels of the output it paints are filled, and only those are ever sampled.
    const SDL_Vertex* vertices = list.vertices(command);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 0; i < command.vertexCount; ++i) {
        x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
    }
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    const int width = static_cast<int>(std::ceil(x1)) - left, height = static_cast<int>(std::ceil(y1)) - top;
    const RectInt& box = command.box;
    // (The box reaches a pixel past the corners, where nothing is painted.)
    const RectInt read = DrawList::Intersect(box, {left, top, width, height});
    if (DrawList::IsEmpty(read)) return false;

    // Painted whole and unblended where the frame paints it, then read back: the bytes the frame
    // itself would get, whatever the target.
    SDL_Rect rect{read.x, read.y, read.width, read.height};
    SDL_RenderSetClipRect(renderer, &rect);
    SDL_SetTextureBlendMode(command.sdlTexture, SDL_BLENDMODE_NONE);
    int drawn = SDL_RenderGeometry(renderer, command.sdlTexture, vertices, command.vertexCount,
                                   command.indexCount ? list.indices(command) : nullptr, command.indexCount);
    SDL_SetTextureBlendMode(command.sdlTexture, SDL_BLENDMODE_BLEND);
    pixels_.resize(static_cast<std::size_t>(read.width) * read.height);
    if (drawn != 0 ||
        SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), read.width * 4) != 0) {
        return false;
    }
    if (!kept_ || keptWidth_ != width || keptHeight_ != height) {
        Drop();
        kept_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!kept_) return false;
        keptWidth_ = width;
        keptHeight_ = height;
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
        // Before the update: that one tells SDL the bound texture is no longer the one it drew with.
        SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
    }
    SDL_Rect into{read.x - left, read.y - top, read.width, read.height};
    if (SDL_UpdateTexture(kept_, &into, pixels_.data(), read.width * 4) != 0) return false;
    // The same triangles, each corner sampling the kept pixel under it, in full colour.
    copy_.assign(vertices, vertices + command.vertexCount);
    for (SDL_Vertex& v : copy_) {
        v.color = {255, 255, 255, 255};
        v.tex_coord = {(v.position.x - static_cast<float>(left)) / static_cast<float>(width),
                       (v.position.y - static_cast<float>(top)) / static_cast<float>(height)};
    }
    return true;
}

void PrescaledDraw::Drop() {
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptWidth_ = keptHeight_ = 0;
    holding_ = false;
}

}  // namespace engine
