#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/skeleton/Affine2D.h"
#include "engine/render/skeleton/Skeleton.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom: what SDL's
// SDL_PIXELFORMAT_RGBA32 textures take.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t AlphaAt(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Rasterizes SVG parts with librsvg and cairo, caching each file at each pixel size,
// and draws posed skeletons into cairo surfaces (previews, icons, headless frames).
class SkeletonRasterizer {
public:
    // SVG paths of attachments are relative to assetRoot.
    explicit SkeletonRasterizer(std::string assetRoot);
    ~SkeletonRasterizer();
    SkeletonRasterizer(const SkeletonRasterizer&) = delete;
    SkeletonRasterizer& operator=(const SkeletonRasterizer&) = delete;

    // The file drawn to fill pixelWidth x pixelHeight; nullptr when it cannot be read
    // (logged once per file).
    const RasterImage* Rasterize(const std::string& svgFile, int pixelWidth, int pixelHeight);
    // The attachment at `pixelsPerUnit` (its width and height in units times the scale, rounded up).
    const RasterImage* RasterizeAttachment(const AttachmentData& attachment, float pixelsPerUnit);

    // Draws the skeleton's current world pose. skeletonToSurface maps skeleton space (y up)
    // to surface pixels; parts are rasterized at that transform's scale.
    void DrawSkeleton(cairo_t* cr, const Skeleton& skeleton, const Affine2D& skeletonToSurface);
    // Draws one standalone SVG filling the rectangle (x, y, width, height) of the surface.
    void DrawSvg(cairo_t* cr, const std::string& svgFile, float x, float y, float width, float height);

    size_t CachedImageCount() const { return images_.size(); }
    void ClearCache();

private:
    struct Cached {
        RasterImage image;
        cairo_surface_t* surface = nullptr;  // premultiplied copy for cairo drawing
    };
    using Key = std::tuple<std::string, int, int>;

    Cached* Load(const std::string& svgFile, int pixelWidth, int pixelHeight);
    cairo_surface_t* Tinted(const Key& key, Cached& cached, Color color);

    std::string assetRoot_;
    std::map<Key, Cached> images_;
    std::map<std::tuple<std::string, int, int, std::uint32_t>, cairo_surface_t*> tinted_;
    std::set<std::string> failed_;
};

}  // namespace engine
