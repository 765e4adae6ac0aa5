#include "engine/render/SdlRenderer.h"

#include "engine/render/DrawBatcher.h"
#include "engine/render/DrawList.h"
#include "engine/render/PartialPresent.h"
#include "engine/render/TriangleClipper.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

struct SdlRenderer::Life {
    bool alive = true;
    SdlRenderer* owner = nullptr;
};

namespace {

// ARGB8888 is what the software blitters are fastest at and what every accelerated backend takes.
constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Kept with each SDL texture (its user data): the rectangle of texels with full alpha.
struct TextureInterior {
    int width = 0;
    int height = 0;
    RectInt texels;
};

// The largest rectangle of texels with full alpha (empty when there is none).
RectInt OpaqueInside(const std::uint8_t* rgba, int width, int height) {
    // Row by row, each column's run of opaque texels ending there; the largest rectangle under
    // that histogram, found with a stack of rising runs.
    std::vector<int> run(static_cast<std::size_t>(width) + 1, 0);
    std::vector<int> stack;
    RectInt best;
    long long bestArea = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            run[x] = rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 255 ? run[x] + 1 : 0;
        }
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            while (!stack.empty() && run[stack.back()] >= run[x]) {
                int h = run[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long long area = static_cast<long long>(h) * (x - left);
                if (area > bestArea) bestArea = area, best = {left, y - h + 1, x - left, h};
            }
            stack.push_back(x);
        }
    }
    return best;
}

class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, bool opaque, RectInt inside,
               std::shared_ptr<SdlRenderer::Life> life)
        : texture_(texture), width_(width), height_(height), opaque_(opaque), maker_(life.get()), life_(std::move(life)) {
        static std::atomic<std::uint64_t> made{0};
        serial_ = ++made;
        interior_ = {width, height, inside};
        SDL_SetTextureUserData(texture_, &interior_);
    }
    ~SdlTexture() override {
        // SDL_DestroyRenderer frees its textures itself; only free ours while it lives.
        if (auto life = life_.lock(); life && life->alive) {
            life->owner->TextureGoing();
            SDL_DestroyTexture(texture_);
        }
    }
    // Never used twice, unlike the address: a recorded frame names its textures by it.
    std::uint64_t serial() const { return serial_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    // Every texel has full alpha.
    bool opaque() const { return opaque_; }
    SDL_Texture* sdl() const { return texture_; }
    // No lock: while this texture holds its weak pointer, the maker's Life (made with make_shared)
    // keeps its storage, so no other renderer's Life can have that address.
    bool MadeBy(const SdlRenderer::Life* life) const { return maker_ == life; }
    static const void* Kind() {
        static const char kind = 0;
        return &kind;
    }
    const void* madeByKind() const override { return Kind(); }

    // The colour and alpha modulation a blit of this texture uses; set only when it changes.
    void Modulate(SDL_Color color) const {
        if (color.r == mod_.r && color.g == mod_.g && color.b == mod_.b && color.a == mod_.a) return;
        SDL_SetTextureColorMod(texture_, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture_, color.a);
        mod_ = color;
    }

private:
    TextureInterior interior_;
    mutable SDL_Color mod_{255, 255, 255, 255};
    std::uint64_t serial_ = 0;
    SDL_Texture* texture_;
    int width_;
    int height_;
    bool opaque_;
    const SdlRenderer::Life* maker_;
    std::weak_ptr<SdlRenderer::Life> life_;
};

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// The pixels of a width x height output the triangles cover, each triangle counted on its own
// (overlaps count every time); a part outside the output is left out in proportion to the
// triangle's bounding box.
double CoveredArea(std::span<const Vertex> vertices, std::span<const int> indices, int width, int height) {
    double area = 0;
    std::size_t count = indices.empty() ? vertices.size() : indices.size();
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        const Vec2& a = vertices[indices.empty() ? i : indices[i]].position;
        const Vec2& b = vertices[indices.empty() ? i + 1 : indices[i + 1]].position;
        const Vec2& c = vertices[indices.empty() ? i + 2 : indices[i + 2]].position;
        double triangle = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        double x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        double y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        double box = (x1 - x0) * (y1 - y0);
        double inside = std::max(0.0, std::min<double>(x1, width) - std::max(x0, 0.0)) *
                        std::max(0.0, std::min<double>(y1, height) - std::max(y0, 0.0));
        area += box > 0 ? triangle * inside / box : 0;
    }
    return area;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync, std::string* error) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        // No GPU (a virtual display, say): SDL's software renderer still draws into the window.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        SetError(error, fmt::format("cannot create a renderer: {}", SDL_GetError()));
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    result->renderer_ = renderer;
    result->life_ = std::make_shared<Life>();
    result->life_->owner = result.get();
    SDL_RendererInfo info{};
    result->softwareRaster_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    result->recording_ = !result->softwareRaster_;
    if (result->recording_) {
        result->current_ = std::make_unique<DrawList>();
        result->previous_ = std::make_unique<DrawList>();
        result->partial_ = PartialPresent::Find(renderer);
        Log::Debug(result->partial_ ? "window: frames show only what changed" : "window: frames are shown whole");
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    result->SetOutput(w, h, {0, 0, w, h});
    return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height, std::string* error) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, TextureFormat);
    if (!surface) {
        SetError(error, fmt::format("cannot create a {}x{} surface: {}", width, height, SDL_GetError()));
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SetError(error, fmt::format("cannot create the software renderer: {}", SDL_GetError()));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer());
    result->renderer_ = renderer;
    result->surface_ = surface;
    result->width_ = width;
    result->height_ = height;
    result->placement_ = {0, 0, width, height};
    result->life_ = std::make_shared<Life>();
    result->life_->owner = result.get();
    result->softwareRaster_ = true;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return result;
}

SdlRenderer::~SdlRenderer() {
    if (life_) life_->alive = false;
    prescaled_.Drop();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::SetOutput(int width, int height, RectInt placement) {
    bool moved = placement != placement_;
    placement_ = placement;
    if (surface_) return;  // an offscreen frame keeps the size it was made with
    if (moved || width != width_ || height != height_) Invalidate();
    width = std::max(width, 1);
    height = std::max(height, 1);
    int drawableWidth = 0, drawableHeight = 0;
    DrawableSize(drawableWidth, drawableHeight);
    // A play area that fills the window is drawn straight into it; only bars need a frame texture.
    bool direct = placement.x == 0 && placement.y == 0 && width == drawableWidth && height == drawableHeight;
    if (direct) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    bool sameSize = width == width_ && height == height_;
    width_ = width;
    height_ = height;
    if (!direct && (!frame_ || !sameSize)) MakeFrameTexture();
    if (current_) current_->Reset(width_, height_);
    resolved_ = false;
    resolvedCount_ = 0;
}

void SdlRenderer::Invalidate() {
    previousOnScreen_ = false;
    backBufferHolds_ = false;
    barsShown_ = false;
}

void SdlRenderer::DrawableSize(int& width, int& height) const {
    // With a target texture set SDL answers the target's size, so ask without it.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (target) SDL_SetRenderTarget(renderer_, target);
}

bool SdlRenderer::MakeFrameTexture() {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, TextureFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!frame_) {
        Log::Error(fmt::format("cannot create the {}x{} frame texture: {}", width_, height_, SDL_GetError()));
        return false;
    }
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, TextureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error(fmt::format("cannot create a {}x{} texture: {}", width, height, SDL_GetError()));
        return nullptr;
    }
    std::vector<Uint32> converted(static_cast<std::size_t>(width) * height);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, TextureFormat, converted.data(),
                      width * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    bool opaque = true;
    for (std::size_t i = 3; i < static_cast<std::size_t>(width) * height * 4 && opaque; i += 4) opaque = rgba[i] == 255;
    RectInt inside = opaque ? RectInt{0, 0, width, height} : OpaqueInside(rgba, width, height);
    return std::make_shared<SdlTexture>(texture, width, height, opaque, inside, life_);
}

bool SdlRenderer::Owns(const Texture& texture) const {
    // Asked for every draw: the kind tag says it is an SdlTexture, the life token whose it is.
    return texture.madeByKind() == SdlTexture::Kind() && static_cast<const SdlTexture&>(texture).MadeBy(life_.get());
}

void SdlRenderer::Clear(Color color) {
    if (!drawing_) return;
    if (recording_) {  // counted when resolved: a later opaque draw may hide it
        Record(true, {ToByte(color.r), ToByte(color.g), ToByte(color.b), 255}, nullptr, {}, 0);
        return;
    }
    stats_.coveredPixels += static_cast<double>(width_) * height_;
    stats_.repaintedPixels += static_cast<double>(width_) * height_;
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || !drawing_) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        if (!Owns(*texture)) {
            if (!warnedForeignTexture_) Log::Warning("skipping a texture made by another renderer");
            warnedForeignTexture_ = true;
            return;
        }
        sdlTexture = static_cast<const SdlTexture*>(texture)->sdl();
    }
    int count = static_cast<int>(vertices.size());
    for (int index : indices) {
        if (index < 0 || index >= count) return;  // a bad index would read past the vertices
    }
    ++stats_.drawCalls;
    double covered = CoveredArea(vertices, indices, width_, height_);
    converted_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        converted_[i].position = {v.position.x, v.position.y};
        converted_[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        converted_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    if (recording_) {
        Record(false, {0, 0, 0, 0}, texture, indices, covered);
        return;
    }
    stats_.coveredPixels += covered;
    stats_.repaintedPixels += covered;
    if (softwareRaster_) {
        DrawSoftware(texture, sdlTexture, count, indices);
        return;
    }
    SDL_RenderGeometry(renderer_, sdlTexture, converted_.data(), count, indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

// A quad as a blit: the destination in output pixels, the source in texture pixels.
struct SdlRenderer::QuadCopy {
    SDL_Rect destination;
    SDL_Rect source;
    int flip = SDL_FLIP_NONE;
    SDL_Color color;
};

bool SdlRenderer::Visible(float x0, float y0, float x1, float y1) const {
    float left = 0, top = 0, right = static_cast<float>(width_), bottom = static_cast<float>(height_);
    if (clipped_) {
        left = std::max(left, static_cast<float>(clip_.x));
        top = std::max(top, static_cast<float>(clip_.y));
        right = std::min(right, static_cast<float>(clip_.x + clip_.width));
        bottom = std::min(bottom, static_cast<float>(clip_.y + clip_.height));
    }
    return x1 > left && x0 < right && y1 > top && y0 < bottom;
}

// Two triangles that together cover an axis-aligned rectangle with one colour, and whose texture
// coordinates follow the axes, are a blit. The software renderer blits far faster than it fills
// triangles; the rectangle covers the pixels whose centres lie inside, as the triangles would.
bool SdlRenderer::FindQuad(const int* first, const int* second, bool textured, QuadCopy& quad) const {
    if (first[0] == first[1] || first[1] == first[2] || first[0] == first[2]) return false;
    auto inFirst = [first](int index) { return index == first[0] || index == first[1] || index == first[2]; };
    int lone = -1, shared = 0;  // lone: the second triangle's corner the first lacks
    for (int k = 0; k < 3; ++k) {
        if (inFirst(second[k])) ++shared;
        else lone = second[k];
    }
    if (shared != 2 || lone < 0) return false;
    auto inSecond = [second](int index) { return index == second[0] || index == second[1] || index == second[2]; };
    int own = inSecond(first[0]) ? (inSecond(first[1]) ? first[2] : first[1]) : first[0];
    int corners[4] = {first[0], first[1], first[2], lone};

    const SDL_Vertex& a = converted_[corners[0]];
    float x0 = a.position.x, x1 = a.position.x, y0 = a.position.y, y1 = a.position.y;
    for (int corner : corners) {
        const SDL_Vertex& v = converted_[corner];
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (!(x1 > x0) || !(y1 > y0)) return false;
    // Each corner of the box exactly once (bit 0: right, bit 1: bottom), all in one colour.
    const SDL_Vertex* at[4] = {nullptr, nullptr, nullptr, nullptr};
    int slotOf[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const SDL_Vertex& v = converted_[corners[k]];
        bool left = v.position.x == x0, top = v.position.y == y0;
        if ((!left && v.position.x != x1) || (!top && v.position.y != y1)) return false;
        int slot = (left ? 0 : 1) | (top ? 0 : 2);
        if (at[slot]) return false;
        at[slot] = &v;
        slotOf[k] = slot;
        if (v.color.r != a.color.r || v.color.g != a.color.g || v.color.b != a.color.b || v.color.a != a.color.a)
            return false;
    }
    // The corners only one triangle has must be opposite, or the triangles overlap.
    int loneSlot = slotOf[3];
    int ownSlot = slotOf[own == corners[0] ? 0 : own == corners[1] ? 1 : 2];
    if ((loneSlot ^ ownSlot) != 3) return false;

    auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    quad.destination = {edge(x0), edge(y0), edge(x1) - edge(x0), edge(y1) - edge(y0)};
    if (quad.destination.w <= 0 || quad.destination.h <= 0) return false;
    quad.color = a.color;
    quad.flip = SDL_FLIP_NONE;
    quad.source = {0, 0, 0, 0};
    if (!textured) return true;
    // Texture coordinates that follow the axes: u by column, v by row, inside the texture.
    float uLeft = at[0]->tex_coord.x, uRight = at[1]->tex_coord.x;
    float vTop = at[0]->tex_coord.y, vBottom = at[2]->tex_coord.y;
    if (at[2]->tex_coord.x != uLeft || at[3]->tex_coord.x != uRight || at[1]->tex_coord.y != vTop ||
        at[3]->tex_coord.y != vBottom)
        return false;
    for (float t : {uLeft, uRight, vTop, vBottom}) {
        if (!(t >= 0 && t <= 1)) return false;
    }
    if (uLeft > uRight) quad.flip |= SDL_FLIP_HORIZONTAL, std::swap(uLeft, uRight);
    if (vTop > vBottom) quad.flip |= SDL_FLIP_VERTICAL, std::swap(vTop, vBottom);
    int sx0 = static_cast<int>(std::lround(uLeft * textureWidth_));
    int sy0 = static_cast<int>(std::lround(vTop * textureHeight_));
    int sx1 = static_cast<int>(std::lround(uRight * textureWidth_));
    int sy1 = static_cast<int>(std::lround(vBottom * textureHeight_));
    quad.source = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    return quad.source.w > 0 && quad.source.h > 0;
}

void SdlRenderer::FlushTriangles(const Texture* texture, SDL_Texture* sdlTexture) {
    if (pending_.empty()) return;
    if (texture) static_cast<const SdlTexture*>(texture)->Modulate({255, 255, 255, 255});
    // SDL's software triangles must stay inside the target (see TriangleClipper).
    static thread_local TriangleClipper clipper;  // reused: no allocation per flush
    SDL_FRect area{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    int textureSize = texture ? std::max(texture->width(), texture->height()) : 0;
    if (clipper.Clip(converted_, pending_, area, textureSize)) {
        SDL_RenderGeometry(renderer_, sdlTexture, clipper.vertices().data(), static_cast<int>(clipper.vertices().size()),
                           clipper.indices().data(), static_cast<int>(clipper.indices().size()));
    } else {
        SDL_RenderGeometry(renderer_, sdlTexture, converted_.data(), static_cast<int>(converted_.size()),
                           pending_.data(), static_cast<int>(pending_.size()));
    }
    pending_.clear();
}

void SdlRenderer::CopyQuad(const Texture* texture, SDL_Texture* sdlTexture, const QuadCopy& quad) {
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
        SDL_RenderFillRect(renderer_, &quad.destination);
        return;
    }
    static_cast<const SdlTexture*>(texture)->Modulate(quad.color);
    if (quad.flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(renderer_, sdlTexture, &quad.source, &quad.destination);
    } else {
        SDL_RenderCopyEx(renderer_, sdlTexture, &quad.source, &quad.destination, 0, nullptr,
                         static_cast<SDL_RendererFlip>(quad.flip));
    }
}

void SdlRenderer::DrawSoftware(const Texture* texture, SDL_Texture* sdlTexture, int vertexCount,
                               std::span<const int> indices) {
    if (indices.empty()) {
        sequential_.resize(static_cast<std::size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) sequential_[i] = i;
        indices = sequential_;
    }
    if (indices.size() % 3 != 0) {  // not whole triangles: SDL reports it
        SDL_RenderGeometry(renderer_, sdlTexture, converted_.data(), vertexCount, indices.data(),
                           static_cast<int>(indices.size()));
        return;
    }
    textureWidth_ = texture ? texture->width() : 0;
    textureHeight_ = texture ? texture->height() : 0;
    pending_.clear();
    std::size_t count = indices.size();
    for (std::size_t i = 0; i < count;) {
        QuadCopy quad;
        if (i + 6 <= count && FindQuad(&indices[i], &indices[i + 3], texture != nullptr, quad)) {
            const SDL_Rect& d = quad.destination;
            if (quad.color.a > 0 && Visible(static_cast<float>(d.x), static_cast<float>(d.y),
                                            static_cast<float>(d.x + d.w), static_cast<float>(d.y + d.h))) {
                FlushTriangles(texture, sdlTexture);
                CopyQuad(texture, sdlTexture, quad);
            }
            i += 6;
            continue;
        }
        const SDL_Vertex& a = converted_[indices[i]];
        const SDL_Vertex& b = converted_[indices[i + 1]];
        const SDL_Vertex& c = converted_[indices[i + 2]];
        float x0 = std::min({a.position.x, b.position.x, c.position.x});
        float x1 = std::max({a.position.x, b.position.x, c.position.x});
        float y0 = std::min({a.position.y, b.position.y, c.position.y});
        float y1 = std::max({a.position.y, b.position.y, c.position.y});
        if (Visible(x0, y0, x1, y1)) pending_.insert(pending_.end(), {indices[i], indices[i + 1], indices[i + 2]});
        i += 3;
    }
    FlushTriangles(texture, sdlTexture);
}

void SdlRenderer::SetClipRect(const RectInt* rect) {
    clipped_ = rect != nullptr;
    if (!rect) {
        if (!recording_) SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    clip_ = {rect->x, rect->y, std::max(rect->width, 0), std::max(rect->height, 0)};
    if (recording_) return;  // each recorded draw keeps its own
    SDL_Rect clip{clip_.x, clip_.y, clip_.width, clip_.height};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::Present() {
    if (surface_) return;  // offscreen: the surface is the frame
    if (recording_) {
        PresentRecorded();
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!frame_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // The bars beside a play area on a window wider or taller than any phone: a soft rose.
    SDL_SetRenderDrawColor(renderer_, 0xe9, 0xcd, 0xd8, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect destination{placement_.x, placement_.y, placement_.width, placement_.height};
    SDL_RenderCopy(renderer_, frame_, nullptr, &destination);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
}

bool SdlRenderer::Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Resolve(true);
    width = width_;
    height = height_;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        Log::Error(fmt::format("cannot read the frame: {}", SDL_GetError()));
        return false;
    }
    // The frame is opaque; the target's alpha channel only records blending.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void SdlRenderer::Record(bool clear, SDL_Color color, const Texture* drawn, std::span<const int> indices,
                         double covered) {
    const auto* texture = static_cast<const SdlTexture*>(drawn);
    if (clear) {
        current_->AddClear(color);
    } else if (!current_->AddTriangles(texture ? texture->serial() : 0, texture ? texture->sdl() : nullptr, converted_,
                                       indices, clipped_ ? &clip_ : nullptr, covered, texture && texture->opaque())) {
        return;  // nothing of it shows
    }
    if (!resolved_) return;
    // The frame was already rasterized (read, or a texture went): this one goes straight on top.
    const DrawList::Command& command = current_->commands().back();
    stats_.coveredPixels += command.covered;
    scissorSet_ = false;
    Replay(current_->commands().size() - 1, command.box);
    scissorSet_ = false;
    DrawList::AddBox(damage_, command.box);
    resolvedCount_ = current_->commands().size();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::TextureGoing() {
    if (recording_ && !resolved_ && !current_->commands().empty()) Resolve(true);
}

void SdlRenderer::Replay(std::size_t index, const RectInt& within) {
    batcher_.BuildOne(*current_, index, within, cullHidden_);
    for (const DrawBatcher::Batch& batch : batcher_.batches()) DrawBatch(batch, within);
}

void SdlRenderer::DrawBatch(const DrawBatcher::Batch& batch, const RectInt& within) {
    const RectInt& limit = batch.limit;
    SDL_Rect rect{limit.x, limit.y, limit.width, limit.height};
    if (!scissorSet_ || limit != scissor_) {
        SDL_RenderSetClipRect(renderer_, &rect);
        scissor_ = limit;
        scissorSet_ = true;
    }
    std::span<const std::size_t> members = batcher_.members(batch);
    for (std::size_t index : members) {
        const DrawList::Command& command = current_->commands()[index];
        // Its part in this batch: the scissor holds it.
        const RectInt& shown = cullHidden_ ? command.visible : command.box;
        RectInt area = DrawList::Intersect(DrawList::Intersect(shown, within), limit);
        double box = command.clear ? 0 : static_cast<double>(command.box.width) * command.box.height;
        double part = static_cast<double>(area.width) * area.height;
        double repainted = command.clear ? part : box > 0 ? command.covered * part / box : 0;
        stats_.repaintedPixels += repainted;
        if (index == prescaledIndex_ && members.size() == 1) stats_.copiedPixels += repainted;
    }
    if (batch.clear) {
        const DrawList::Command& command = current_->commands()[members.front()];
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, command.color.r, command.color.g, command.color.b, 255);
        SDL_RenderFillRect(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    // Opaque pixels need no blending: the same result, without reading what lies under them.
    if (batch.opaque) {
        if (batch.sdlTexture) SDL_SetTextureBlendMode(batch.sdlTexture, SDL_BLENDMODE_NONE);
        else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    }
    if (members.size() == 1 && members.front() == prescaledIndex_) {
        // Its pixels as kept: a 1:1 copy, unblended.
        const DrawList::Command& command = current_->commands()[members.front()];
        SDL_RenderGeometry(renderer_, prescaled_.texture(), prescaled_.vertices().data(), command.vertexCount,
                           command.indexCount ? current_->indices(command) : nullptr, command.indexCount);
    } else if (members.size() == 1) {
        const DrawList::Command& command = current_->commands()[members.front()];
        SDL_RenderGeometry(renderer_, batch.sdlTexture, current_->vertices(command), command.vertexCount,
                           command.indexCount ? current_->indices(command) : nullptr, command.indexCount);
    } else {
        // One call for the batch: the draws' triangles one after the other, as they were recorded.
        batchVertices_.clear();
        batchIndices_.clear();
        for (std::size_t index : members) {
            const DrawList::Command& command = current_->commands()[index];
            int base = static_cast<int>(batchVertices_.size());
            const SDL_Vertex* vertices = current_->vertices(command);
            batchVertices_.insert(batchVertices_.end(), vertices, vertices + command.vertexCount);
            if (command.indexCount) {
                const int* indices = current_->indices(command);
                for (int k = 0; k < command.indexCount; ++k) batchIndices_.push_back(base + indices[k]);
            } else {
                for (int k = 0; k < command.vertexCount; ++k) batchIndices_.push_back(base + k);
            }
        }
        SDL_RenderGeometry(renderer_, batch.sdlTexture, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                           batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    }
    if (batch.opaque) {
        if (batch.sdlTexture) SDL_SetTextureBlendMode(batch.sdlTexture, SDL_BLENDMODE_BLEND);
        else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::MarkOpaqueInsides() {
    const auto& commands = current_->commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawList::Command& command = commands[i];
        if (command.clear || command.opaque || !command.sdlTexture) continue;
        const auto* interior = static_cast<const TextureInterior*>(SDL_GetTextureUserData(command.sdlTexture));
        if (!interior || DrawList::IsEmpty(interior->texels)) continue;
        std::span<const SDL_Vertex> vertices(current_->vertices(command), static_cast<std::size_t>(command.vertexCount));
        std::span<const int> indices(current_->indices(command), static_cast<std::size_t>(command.indexCount));
        RectInt solid = DrawList::InnerSolid(vertices, indices, interior->width, interior->height, interior->texels);
        if (!DrawList::IsEmpty(solid)) current_->SetSolid(i, DrawList::Intersect(solid, command.box));
    }
}

void SdlRenderer::Resolve(bool reading) {
    if (!recording_ || resolved_) return;
    resolved_ = true;
    const auto& commands = current_->commands();
    if (cullHidden_) {
        MarkOpaqueInsides();
        stats_.coveredPixels += current_->FindVisible();
    } else {
        for (const DrawList::Command& command : commands) stats_.coveredPixels += command.covered;
    }
    std::vector<RectInt> whole{{0, 0, width_, height_}};
    damage_ = whole;
    if (previousOnScreen_ && backBufferHolds_) damage_ = current_->Damage(*previous_);
    else if (previousOnScreen_ && !reading && current_->Damage(*previous_).empty()) damage_.clear();
    resolvedCount_ = commands.size();
    prescaledIndex_ = PrescaledDraw::kNone;
    if (cullHidden_) {
        bool repaint = false;
        prescaledIndex_ = prescaled_.Find(renderer_, *current_, frame_ != nullptr, !damage_.empty(), repaint);
        if (repaint) damage_ = whole;  // reading it back painted over what the back buffer held
    }
    // Each box is painted from scratch: boxes that overlap only cost the overlap twice.
    for (const RectInt& damage : damage_) {
        // Where no opaque draw paints every pixel: start from black, as a fresh frame would.
        if (RectInt black = DrawList::Intersect(damage, current_->uncovered()); !DrawList::IsEmpty(black)) {
            SDL_Rect rect{black.x, black.y, black.width, black.height};
            SDL_RenderSetClipRect(renderer_, &rect);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &rect);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        scissorSet_ = false;
        batcher_.Build(*current_, damage, cullHidden_);
        for (const DrawBatcher::Batch& batch : batcher_.batches()) DrawBatch(batch, damage);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    scissorSet_ = false;
}

bool SdlRenderer::WaitsForNext() {
    // Under a pixel and two steps of colour a frame: motion too slow for the eye to miss the frame
    // in between.
    constexpr float kSlightMove = 1.0f;
    constexpr int kSlightColour = 2;
    bool wait = spareSlowMotion_ && !waited_ && !resolved_ && previousOnScreen_ &&
                current_->SlightChange(*previous_, kSlightMove, kSlightColour);
    waited_ = wait;
    return wait;
}

void SdlRenderer::HoldSlowDrift() {
    constexpr float kHeldMove = 0.25f;
    if (spareSlowMotion_ && !resolved_ && previousOnScreen_)
        drawsHeld_ += current_->HoldSlightMoves(*previous_, kHeldMove);
}

void SdlRenderer::PresentRecorded() {
    if (WaitsForNext()) {
        // The last frame shown stays the one the next is compared with.
        ++framesWaited_;
        current_->Reset(width_, height_);
        return;
    }
    HoldSlowDrift();
    Resolve(false);
    bool changed = !damage_.empty();
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (partial_ && barsShown_) {
            int width = 0, height = 0;
            DrawableSize(width, height);
            RectInt shown;
            for (const RectInt& damage : damage_) {
                SDL_Rect source{damage.x, damage.y, damage.width, damage.height};
                SDL_Rect destination{placement_.x + damage.x, placement_.y + damage.y, damage.width, damage.height};
                SDL_RenderCopy(renderer_, frame_, &source, &destination);
                shown = DrawList::Union(shown, {destination.x, destination.y, destination.w, destination.h});
            }
            // One copy for all: each costs about the same whatever its size.
            if (!DrawList::IsEmpty(shown)) partial_->Show(shown, height);
        } else if (changed || !barsShown_) {
            // The bars beside a play area on a window wider or taller than any phone: a soft rose.
            SDL_SetRenderDrawColor(renderer_, 0xe9, 0xcd, 0xd8, 255);
            SDL_RenderClear(renderer_);
            SDL_Rect destination{placement_.x, placement_.y, placement_.width, placement_.height};
            SDL_RenderCopy(renderer_, frame_, nullptr, &destination);
            int width = 0, height = 0;
            DrawableSize(width, height);
            if (partial_) partial_->Show({0, 0, width, height}, height);
            else SDL_RenderPresent(renderer_);
            barsShown_ = true;
        }
        SDL_SetRenderTarget(renderer_, frame_);
        backBufferHolds_ = true;  // the frame texture keeps it
    } else if (changed) {
        if (partial_) {
            // One copy of the box holding every change (the back buffer holds the whole frame):
            // each copy costs about the same whatever its size.
            RectInt shown;
            for (const RectInt& damage : damage_) shown = DrawList::Union(shown, damage);
            partial_->Show(shown, height_);
        } else {
            SDL_RenderPresent(renderer_);
        }
        backBufferHolds_ = partial_ != nullptr;
    }
    previousOnScreen_ = true;
    prescaledIndex_ = PrescaledDraw::kNone;
    std::swap(current_, previous_);
    current_->Reset(width_, height_);
    resolved_ = false;
    resolvedCount_ = 0;
    damage_.clear();
}

}  // namespace engine
