#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/Renderer.h"
#include "engine/render/skeleton/SkeletonData.h"
#include "engine/render/skeleton/SkeletonRasterizer.h"

namespace engine {

// Renderer textures of skeleton parts, one per (SVG file, pixel size), shared by every skeleton
// that draws them: a tower of 300 blocks holds one set. Parts are rasterized at the scale they are
// shown at, rounded up to the next of a few fixed steps, so a zooming camera or a popping button
// re-rasterizes only now and then and never draws a part blurred by magnification.
class SkeletonTextureCache {
public:
    static SkeletonTextureCache& Shared();

    // Default: the sprite cache's assets root.
    void SetAssetsRoot(std::string root);
    const std::string& assetsRoot() const { return assetsRoot_; }

    // Texture pixels per skeleton unit for a part shown at `pixelsPerUnit` output pixels per unit:
    // the next step of 2^(1/8) at or above it, within [1/64, 16].
    static float QuantizeScale(float pixelsPerUnit);

    // The part's texture for this renderer at `pixelScale` (texture pixels per skeleton unit, see
    // QuantizeScale); null when the renderer rasterizes nothing or the SVG cannot be read.
    const Texture* TextureFor(const AttachmentData& attachment, float pixelScale, Renderer& renderer);

    std::size_t size() const { return textures_.size(); }
    // How many textures were made so far, for tests and benchmarks.
    long long creations() const { return creations_; }
    void Clear();

private:
    SkeletonTextureCache();
    using Key = std::tuple<std::string, int, int>;  // svg file, pixel width, pixel height

    std::string assetsRoot_;
    std::unique_ptr<SkeletonRasterizer> rasterizer_;
    std::map<Key, std::shared_ptr<Texture>, std::less<>> textures_;  // null: the SVG could not be read
    long long creations_ = 0;
};

}  // namespace engine
