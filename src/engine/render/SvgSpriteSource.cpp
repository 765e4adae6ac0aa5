#include "engine/render/SvgSpriteSource.h"

#include <cmath>

#include "engine/render/SpriteCache.h"

namespace engine {

const engine::Sprite* SvgSpriteSource::Find(const engine::ui::Sprite& sprite, float pixelsPerUnit) {
    engine::SpriteCache& cache = engine::SpriteCache::Shared();
    engine::ui::SpriteSource::Found& found = sprite.sourceFound();
    // The cache holds the sprite found while its generation stays.
    if (found.source == this && found.stamp == cache.generation() && found.pixelsPerUnit == pixelsPerUnit)
        return static_cast<const engine::Sprite*>(found.answer);
    const engine::Sprite* svg = nullptr;
    engine::Vec2 source;
    cache.SourceSize(sprite.name, source);
    if (source.x > 0 && sprite.size.x > 0) {
        // Texture pixels per SVG unit, in eighths of an octave so that resizing reuses nearby sizes.
        float scale = pixelsPerUnit * sprite.size.x / source.x;
        scale = std::exp2(std::round(std::log2(std::max(scale, 1e-3f)) * 8) / 8);
        svg = cache.Get(sprite.name, scale).get();
    }
    // After: finding may have filled the cache, never emptied it.
    found = {this, pixelsPerUnit, cache.generation(), svg};
    return svg;
}

std::shared_ptr<engine::Texture> SvgSpriteSource::GetTexture(engine::Renderer& renderer,
                                                             const engine::ui::Sprite& sprite, float pixelsPerUnit) {
    const engine::Sprite* svg = Find(sprite, pixelsPerUnit);
    if (!svg || !engine::SpriteCache::Shared().TextureFor(*svg, renderer)) return nullptr;
    return svg->texture;
}

engine::ui::SpritePtr SvgSpriteSource::Named(const std::string& name) {
    engine::Vec2 size;
    engine::SpriteCache::Shared().SourceSize(name, size);
    return engine::ui::Sprite::Named(name, size);
}

}  // namespace engine
