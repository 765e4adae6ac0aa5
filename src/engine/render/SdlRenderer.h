#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// A Renderer on SDL_Renderer. Two ways to make one:
// - ForWindow: SDL's accelerated renderer for a window. The frame is drawn into a texture of the
//   play area's size, and Present copies it into the window's letterbox rectangle, so the last
//   frame stays readable by Capture after Present.
// - Offscreen: SDL's software renderer on a plain surface; needs no video driver at all.
class SdlRenderer : public Renderer {
public:
    // Null (and *error set) when SDL cannot make a renderer for the window.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync, std::string* error = nullptr);
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height, std::string* error = nullptr);
    ~SdlRenderer() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void Clear(Color color) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClipRect(const RectInt* rect) override;
    void Present() override;
    bool Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool Owns(const Texture& texture) const override;

    // Window only: the play area's size in pixels and where it sits in the window's drawable
    // (origin top-left). The frame keeps its content until the next Clear.
    void SetOutput(int width, int height, RectInt placement);
    RectInt placement() const { return placement_; }
    // The whole drawable's size in pixels (the window's, not the play area's).
    void DrawableSize(int& width, int& height) const;
    bool software() const { return surface_ != nullptr; }
    SDL_Renderer* sdl() const { return renderer_; }

    // Shared with the textures: they free themselves only while the renderer lives.
    struct Life;

private:
    SdlRenderer() = default;
    bool MakeFrameTexture();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;     // offscreen target
    SDL_Texture* frame_ = nullptr;       // window: the play area's frame
    int width_ = 0;
    int height_ = 0;
    RectInt placement_;
    std::shared_ptr<Life> life_;
    bool warnedForeignTexture_ = false;
};

}  // namespace engine
