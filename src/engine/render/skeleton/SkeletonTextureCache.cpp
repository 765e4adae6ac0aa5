/*
 * Supplies renderer textures for skeleton parts, rasterizing on a miss and keeping the result for
 * later draws. TextureFor asks Find, which tries a note left on the attachment before it searches
 * the map. The note is a raw pointer into the map, so code that erases entries must also move
 * generation_, or stale notes would be followed.
 */
#include "engine/render/skeleton/SkeletonTextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/TextureBudget.h"
#include "engine/render/SpriteCache.h"

namespace engine {

namespace {
constexpr float kMinScale = 1.f / 64;
constexpr float kMaxScale = 16;
constexpr float kShrinkTolerance = 0.8f;  // a texture up to 25% larger than shown still looks sharp
constexpr float kGrowTolerance = 1.05f;   // magnified beyond this, edges go soft
constexpr std::size_t kSoftLimit = 512;   // textures kept before unused ones are dropped
constexpr long long kUnusedAfter = 100000;  // part draws without a use before a texture may go
}  // namespace

SkeletonTextureCache& SkeletonTextureCache::Shared() {
    static SkeletonTextureCache cache;
    return cache;
}

SkeletonTextureCache::SkeletonTextureCache()
    : assetsRoot_(SpriteCache::Shared().assetsRoot()), rasterizer_(std::make_unique<SkeletonRasterizer>(assetsRoot_)) {}

void SkeletonTextureCache::SetAssetsRoot(std::string root) {
    assetsRoot_ = std::move(root);
    rasterizer_ = std::make_unique<SkeletonRasterizer>(assetsRoot_);
    ++generation_;
    textures_.clear();
}

float SkeletonTextureCache::FollowScale(float held, float wanted) {
    // Written as a negation so that NaN is caught here along with zero and negative scales.
    if (!(wanted > 0)) return held > 0 ? held : kMinScale;
    // With 2 held, a wanted scale of 1.7 keeps 2, while 2.468 gives 2.47.
    if (held > 0 && wanted >= held * kShrinkTolerance && wanted <= held * kGrowTolerance) return held;
    return std::clamp(std::round(wanted * 100.f) / 100.f, kMinScale, kMaxScale);
}

const Texture* SkeletonTextureCache::TextureFor(const AttachmentData& attachment, float pixelScale, Renderer& renderer) {
    if (!renderer.rasterizes() || attachment.svg.empty()) return nullptr;
    const int width = std::max(1, static_cast<int>(std::ceil(attachment.width * pixelScale)));
    const int height = std::max(1, static_cast<int>(std::ceil(attachment.height * pixelScale)));
    ++uses_;
    if (Entry* found = Find(attachment, width, height)) {
        found->lastUse = uses_;
        if (!found->texture) return nullptr;  // unreadable; already in the log
        // A texture belonging to another renderer falls through and is replaced under the same
        // key.
        if (renderer.Owns(*found->texture)) return found->texture.get();
    }
    Key key{attachment.svg, width, height};
    // A refusal stores nothing, so this null is temporary and a later draw tries again.
    if (!TextureBudget::Allow()) return nullptr;
    const RasterImage* image = rasterizer_->Rasterize(attachment.svg, width, height);
    std::shared_ptr<Texture> texture;
    if (image && !image->Empty()) {
        texture = renderer.CreateTexture(image->width, image->height, image->rgba.data());
        ++creations_;
    }
    // The pixels live on in the texture; the rasterizer's copies are only scratch here.
    rasterizer_->ClearCache();
    // A null texture is stored too, which stops an unreadable file from being rasterized on every
    // draw. Overwriting an existing entry keeps its address, so notes to it remain valid.
    textures_[key] = {texture, uses_};
    // The entry just stored has the newest use count, so it cannot be dropped before its pointer
    // is returned.
    if (textures_.size() > kSoftLimit) DropUnused();
    return texture.get();
}

SkeletonTextureCache::Entry* SkeletonTextureCache::Find(const AttachmentData& attachment, int width, int height) {
    AttachmentData::TextureFound& found = attachment.textureFound;
    if (found.generation == generation_ && found.width == width && found.height == height)
        return static_cast<Entry*>(found.entry);
    auto entry = textures_.find(Key{attachment.svg, width, height});
    if (entry == textures_.end()) return nullptr;
    found = {width, height, generation_, &entry->second};
    return &entry->second;
}

void SkeletonTextureCache::DropUnused() {
    ++generation_;
    // Only idle entries go, so the map can stay above the soft limit while its textures are in
    // use.
    std::erase_if(textures_, [this](const auto& item) { return uses_ - item.second.lastUse > kUnusedAfter; });
}

void SkeletonTextureCache::Clear() {
    ++generation_;
    textures_.clear();
    rasterizer_->ClearCache();
}

}  // namespace engine
