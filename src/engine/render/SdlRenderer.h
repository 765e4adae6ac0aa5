#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/DrawBatcher.h"
#include "engine/render/PrescaledDraw.h"
#include "engine/render/Renderer.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class DrawList;
class PartialPresent;

// A Renderer on SDL_Renderer. Two ways to make one:
// - ForWindow: SDL's accelerated renderer for a window. A play area that fills the window is drawn
//   straight into it: Capture reads the frame being drawn, before Present. With bars beside it the
//   frame is drawn into a texture of the play area's size that Present copies into the letterbox
//   rectangle. On a GL renderer a frame is recorded and only the part that differs from the last
//   one is painted again, and where the window can show part of its back buffer
//   (PartialPresent) only that part is shown.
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
    bool keepsArtOnDisk() const override { return surface_ == nullptr; }

    // Window only: the play area's size in pixels and where it sits in the window's drawable
    // (origin top-left).
    void SetOutput(int width, int height, RectInt placement);
    RectInt placement() const { return placement_; }
    // The whole drawable's size in pixels (the window's, not the play area's).
    void DrawableSize(int& width, int& height) const;
    bool software() const { return surface_ != nullptr; }
    // The window lost what it showed (uncovered, resized): the next frame is painted and shown whole.
    void Invalidate();
    SDL_Renderer* sdl() const { return renderer_; }
    // On (the default): what later opaque draws hide is not painted, opaque draws skip blending
    // and draws that can go together are drawn with one call; the pixels are the same either way.
    void SetCullingHidden(bool on) { cullHidden_ = on; }
    // On (the default), slow motion is spared, in frames that are shown rather than read:
    // - a frame that differs from the last one shown only slightly (the same draws, none moved by
    //   a pixel nor changed colour by more than two steps) waits for the next one, so a screen
    //   breathing at rest is shown at half the frame rate; never two frames in a row;
    // - a draw that drifted by less than a quarter pixel since it was last shown is shown where it
    //   was, so a slow drift is painted in quarter-pixel steps rather than at every frame.
    void SetSlowMotionSpared(bool on) { spareSlowMotion_ = on; }
    // Frames left unshown, and draws shown where they were, so far.
    long long framesWaited() const { return framesWaited_; }
    long long drawsHeld() const { return drawsHeld_; }

    // Shared with the textures: they free themselves only while the renderer lives.
    struct Life;
    // A texture is going: draws recorded with it are rasterized first.
    void TextureGoing();

private:
    struct QuadCopy;

    SdlRenderer() = default;
    bool MakeFrameTexture();
    // Software rasterizing: axis-aligned quads go through SDL's blitters, the rest as triangles.
    void DrawSoftware(const Texture* texture, SDL_Texture* sdlTexture, int vertexCount, std::span<const int> indices);
    bool FindQuad(const int* first, const int* second, bool textured, QuadCopy& quad) const;
    void CopyQuad(const Texture* texture, SDL_Texture* sdlTexture, const QuadCopy& quad);
    void FlushTriangles(const Texture* texture, SDL_Texture* sdlTexture);
    bool Visible(float x0, float y0, float x1, float y1) const;
    // Gives translucent textured draws the pixels their texture's opaque inside paints (DrawList::InnerSolid).
    void MarkOpaqueInsides();
    // Rasterizes the recorded frame where it differs from the last one shown; reading: the whole
    // frame must be in the back buffer afterwards.
    void Resolve(bool reading);
    // Rasterizes a recorded draw where it falls inside within.
    void Replay(std::size_t index, const RectInt& within);
    // Rasterizes batch_'s batch (of draws inside within) with one call.
    void DrawBatch(const DrawBatcher::Batch& batch, const RectInt& within);
    void Record(bool clear, SDL_Color color, const Texture* texture, std::span<const int> indices,
                double covered);
    void PresentRecorded();
    // True when this frame may go unshown and wait for the next (see SetSlowMotionSpared).
    bool WaitsForNext();
    // Draws that drifted by less than a quarter pixel are shown where they were.
    void HoldSlowDrift();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;     // offscreen target
    SDL_Texture* frame_ = nullptr;       // window with bars: the play area's frame
    int width_ = 0;
    int height_ = 0;
    RectInt placement_;
    std::shared_ptr<Life> life_;
    bool warnedForeignTexture_ = false;
    bool softwareRaster_ = false;        // SDL's software renderer draws (offscreen or as the window's fallback)
    bool clipped_ = false;
    RectInt clip_;
    std::vector<SDL_Vertex> converted_;  // kept between draws: no allocation per call
    std::vector<int> pending_;           // triangles waiting for one SDL_RenderGeometry call
    std::vector<int> sequential_;
    int textureWidth_ = 0;               // of the texture being drawn
    int textureHeight_ = 0;

    // Recording (window, GL): this frame's draws and the last shown frame's.
    bool recording_ = false;
    std::unique_ptr<DrawList> current_;
    std::unique_ptr<DrawList> previous_;
    bool resolved_ = false;              // this frame's draws so far are rasterized
    std::size_t resolvedCount_ = 0;
    std::vector<RectInt> damage_;        // what this frame painted again
    bool previousOnScreen_ = false;      // the window shows the last recorded frame
    bool backBufferHolds_ = false;       // and the back buffer (or frame texture) still holds it
    bool barsShown_ = false;
    std::unique_ptr<PartialPresent> partial_;
    bool cullHidden_ = true;
    bool spareSlowMotion_ = true;
    bool waited_ = false;                // the last frame went unshown
    long long framesWaited_ = 0;
    long long drawsHeld_ = 0;
    DrawBatcher batcher_;
    std::vector<SDL_Vertex> batchVertices_;  // a batch's draws as one call
    std::vector<int> batchIndices_;
    PrescaledDraw prescaled_;            // the stretched background, kept as pixels
    std::size_t prescaledIndex_ = PrescaledDraw::kNone;  // this frame's command drawn from them
    bool scissorSet_ = false;            // SDL's clip rectangle is scissor_ (while replaying)
    RectInt scissor_;
};

}  // namespace engine
