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
// shown at, so at rest a texture pixel lands on an output pixel (crisp at 540x960 and on a big
// window alike); a zooming camera or a popping button re-rasterizes only now and then (FollowScale).
// Textures left undrawn for a while are dropped once the cache grows large.
class SkeletonTextureCache {
public:
    static SkeletonTextureCache& Shared();

    // Default: the sprite cache's assets root.
    void SetAssetsRoot(std::string root);
    const std::string& assetsRoot() const { return assetsRoot_; }

    // The texture scale (texture pixels per skeleton unit) for parts shown at `wanted` output pixels
    // per unit, given the scale `held` drawn so far (0 for none): held while wanted stays within
    // -20%..+5% of it, so small zooms and pulses reuse textures and shrinking stays sharp; otherwise
    // wanted itself, to a hundredth (within 1/64..16), which every skeleton at that size shares.
    static float FollowScale(float held, float wanted);

    // The part's texture for this renderer at `pixelScale` (texture pixels per skeleton unit, see
    // FollowScale); null when the renderer rasterizes nothing or the SVG cannot be read.
    const Texture* TextureFor(const AttachmentData& attachment, float pixelScale, Renderer& renderer);

    std::size_t size() const { return textures_.size(); }
    // How many textures were made so far, for tests and benchmarks.
    long long creations() const { return creations_; }
    void Clear();

private:
    SkeletonTextureCache();
    using Key = std::tuple<std::string, int, int>;  // svg file, pixel width, pixel height
    struct Entry {
        std::shared_ptr<Texture> texture;  // null: the SVG could not be read
        long long lastUse = 0;             // uses_ when last asked for
    };
    void DropUnused();
    // The entry for the part at that size, or null. Parts are asked for every frame and finding
    // them by key compares file names down the map, so the part notes where its entry was.
    Entry* Find(const AttachmentData& attachment, int width, int height);

    std::string assetsRoot_;
    std::unique_ptr<SkeletonRasterizer> rasterizer_;
    std::map<Key, Entry, std::less<>> textures_;
    unsigned long long generation_ = 1;  // moves whenever entries go: the parts' notes are then stale
    long long uses_ = 0;
    long long creations_ = 0;
};

}  // namespace engine
