#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A pixel rectangle, origin top-left.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RectInt&) const = default;
};

// One corner of a drawn triangle: output pixels (origin top-left), tint, texture coordinates 0..1.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// A texture owned by one renderer.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Which kind of renderer made it, so a renderer knows its own textures without a cast.
    virtual const void* madeByKind() const { return nullptr; }
};

// What a renderer drew since its counters were last reset: for benchmarks and the frame log.
struct RenderStats {
    long long drawCalls = 0;     // DrawTriangles calls
    // The area of everything drawn, overlaps counted each time; what a later opaque draw paints
    // over is left out where the renderer does not draw it.
    double coveredPixels = 0;
    // What was rasterized: less than covered when only the part of a frame that changed is
    // painted again.
    double repaintedPixels = 0;
    // Of those, what was copied 1:1 from pixels kept from an earlier frame.
    double copiedPixels = 0;
};

// What every drawing backend offers: SDL's accelerated renderer in the window, SDL's software
// renderer offscreen for headless frames, and a null renderer that rasterizes nothing.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // rgba: width*height pixels, 8 bits a channel, straight (not premultiplied) alpha.
    virtual std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void Clear(Color color) = 0;
    // Alpha-blended triangles; texture may be null for flat colour.
    virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Limits drawing to rect; null lifts the limit.
    virtual void SetClipRect(const RectInt* rect) = 0;
    virtual void Present() = 0;
    // The last drawn frame as straight-alpha RGBA; false when this backend keeps no pixels.
    virtual bool Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // False for the null renderer: callers may skip preparing what would be drawn.
    virtual bool rasterizes() const { return true; }
    // True when texture was made by this renderer, so it can draw it; caches use it to notice
    // textures left over from another renderer.
    virtual bool Owns(const Texture& /*texture*/) const { return true; }
    // True for a player's window: its rasterized art is worth keeping on disk between sessions.
    virtual bool keepsArtOnDisk() const { return false; }

    const RenderStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    // Off: Clear and DrawTriangles draw nothing while textures are still made, for a frame drawn
    // only to get its textures ready.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }

protected:
    RenderStats stats_;
    bool drawing_ = true;
};

}  // namespace engine
