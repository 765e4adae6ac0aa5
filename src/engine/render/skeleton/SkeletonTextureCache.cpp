#include "engine/render/skeleton/SkeletonTextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteCache.h"

namespace engine {

namespace {
constexpr float kStepsPerOctave = 8;
constexpr float kMinScale = 1.f / 64;
constexpr float kMaxScale = 16;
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
    textures_.clear();
}

float SkeletonTextureCache::QuantizeScale(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) return kMinScale;
    // A hair of tolerance keeps an exact step (1, 2, 0.5…) on itself despite float noise.
    const float steps = std::ceil(std::log2(pixelsPerUnit) * kStepsPerOctave - 1e-3f);
    return std::clamp(std::exp2(steps / kStepsPerOctave), kMinScale, kMaxScale);
}

const Texture* SkeletonTextureCache::TextureFor(const AttachmentData& attachment, float pixelScale, Renderer& renderer) {
    if (!renderer.rasterizes() || attachment.svg.empty()) return nullptr;
    const int width = std::max(1, static_cast<int>(std::ceil(attachment.width * pixelScale)));
    const int height = std::max(1, static_cast<int>(std::ceil(attachment.height * pixelScale)));
    Key key{attachment.svg, width, height};
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        if (!found->second) return nullptr;  // unreadable; already in the log
        if (renderer.Owns(*found->second)) return found->second.get();
    }
    const RasterImage* image = rasterizer_->Rasterize(attachment.svg, width, height);
    std::shared_ptr<Texture> texture;
    if (image && !image->Empty()) {
        texture = renderer.CreateTexture(image->width, image->height, image->rgba.data());
        ++creations_;
    }
    // The pixels live on in the texture; the rasterizer's copies are only scratch here.
    rasterizer_->ClearCache();
    textures_[key] = texture;
    return texture.get();
}

void SkeletonTextureCache::Clear() {
    textures_.clear();
    rasterizer_->ClearCache();
}

}  // namespace engine
