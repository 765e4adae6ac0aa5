#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

struct SdlRenderer::Life {
    bool alive = true;
};

namespace {

// ARGB8888 is what the software blitters are fastest at and what every accelerated backend takes.
constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;

class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, std::shared_ptr<SdlRenderer::Life> life)
        : texture_(texture), width_(width), height_(height), life_(std::move(life)) {}
    ~SdlTexture() override {
        // SDL_DestroyRenderer frees its textures itself; only free ours while it lives.
        if (auto life = life_.lock(); life && life->alive) SDL_DestroyTexture(texture_);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    SDL_Texture* sdl() const { return texture_; }
    bool MadeBy(const SdlRenderer::Life* life) const { return life_.lock().get() == life; }

private:
    SDL_Texture* texture_;
    int width_;
    int height_;
    std::weak_ptr<SdlRenderer::Life> life_;
};

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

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
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    result->SetOutput(w, h, {0, 0, w, h});
    if (!result->frame_) {
        SetError(error, fmt::format("cannot create the frame texture: {}", SDL_GetError()));
        return nullptr;
    }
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
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return result;
}

SdlRenderer::~SdlRenderer() {
    if (life_) life_->alive = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::SetOutput(int width, int height, RectInt placement) {
    placement_ = placement;
    if (surface_) return;  // an offscreen frame keeps the size it was made with
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (frame_ && width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    MakeFrameTexture();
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
    return std::make_shared<SdlTexture>(texture, width, height, life_);
}

bool SdlRenderer::Owns(const Texture& texture) const {
    auto* sdlTexture = dynamic_cast<const SdlTexture*>(&texture);
    return sdlTexture && sdlTexture->MadeBy(life_.get());
}

void SdlRenderer::Clear(Color color) {
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        if (!Owns(*texture)) {
            if (!warnedForeignTexture_) Log::Warning("skipping a texture made by another renderer");
            warnedForeignTexture_ = true;
            return;
        }
        sdlTexture = static_cast<const SdlTexture*>(texture)->sdl();
    }
    std::vector<SDL_Vertex> converted(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        converted[i].position = {v.position.x, v.position.y};
        converted[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        converted[i].tex_coord = {v.uv.x, v.uv.y};
    }
    int count = static_cast<int>(vertices.size());
    for (int index : indices) {
        if (index < 0 || index >= count) return;  // a bad index would read past the vertices
    }
    SDL_RenderGeometry(renderer_, sdlTexture, converted.data(), count, indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::SetClipRect(const RectInt* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect clip{rect->x, rect->y, std::max(rect->width, 0), std::max(rect->height, 0)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::Present() {
    if (surface_) return;  // offscreen: the surface is the frame
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect destination{placement_.x, placement_.y, placement_.width, placement_.height};
    SDL_RenderCopy(renderer_, frame_, nullptr, &destination);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
}

bool SdlRenderer::Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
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

}  // namespace engine
