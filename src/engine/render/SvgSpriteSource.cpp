#include "engine/render/SvgSpriteSource.h"

#include <cmath>

#include "engine/render/SpriteCache.h"

namespace engine {

std::shared_ptr<engine::Texture> SvgSpriteSource::GetTexture(engine::Renderer& renderer,
                                                             const engine::ui::Sprite& sprite, float pixelsPerUnit) {
    engine::SpriteCache& cache = engine::SpriteCache::Shared();
    engine::Vec2 source;
    cache.SourceSize(sprite.name, source);
    if (source.x <= 0 || sprite.size.x <= 0) return nullptr;
    // Texture pixels per SVG unit, in eighths of an octave so that resizing reuses nearby sizes.
    float scale = pixelsPerUnit * sprite.size.x / source.x;
    scale = std::exp2(std::round(std::log2(std::max(scale, 1e-3f)) * 8) / 8);
    std::shared_ptr<const engine::Sprite> svg = cache.Get(sprite.name, scale);
    if (!cache.TextureFor(*svg, renderer)) return nullptr;
    return svg->texture;
}

engine::ui::SpritePtr SvgSpriteSource::Named(const std::string& name) {
    engine::Vec2 size;
    engine::SpriteCache::Shared().SourceSize(name, size);
    return engine::ui::Sprite::Named(name, size);
}

}  // namespace engine
