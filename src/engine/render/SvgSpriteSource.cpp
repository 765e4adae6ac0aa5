#include "engine/render/SvgSpriteSource.h"

#include <cmath>

#include "engine/render/SpriteCache.h"

namespace engine {

const engine::Sprite* SvgSpriteSource::Find(const engine::ui::Sprite& sprite, float pixelsPerUnit) {
    engine::SpriteCache& cache = engine::SpriteCache::Shared();
    // The answer depends on the name, the width and the scale only; the name is compared too, as
    // another sprite may come to live at a freed one's address.
    auto known = found_.find(&sprite);
    if (known != found_.end() && known->second.generation == cache.generation() &&
        known->second.pixelsPerUnit == pixelsPerUnit && known->second.width == sprite.size.x &&
        known->second.name == sprite.name)
        return known->second.svg;
    if (known == found_.end() && found_.size() >= kMaxFound) found_.clear();

    Found found{sprite.name, sprite.size.x, pixelsPerUnit, 0, nullptr};
    engine::Vec2 source;
    cache.SourceSize(sprite.name, source);
    if (source.x > 0 && sprite.size.x > 0) {
        // Texture pixels per SVG unit, in eighths of an octave so that resizing reuses nearby sizes.
        float scale = pixelsPerUnit * sprite.size.x / source.x;
        scale = std::exp2(std::round(std::log2(std::max(scale, 1e-3f)) * 8) / 8);
        found.svg = cache.Get(sprite.name, scale).get();  // the cache holds it
    }
    found.generation = cache.generation();  // after: finding may have filled the cache, never emptied it
    const engine::Sprite* svg = found.svg;
    found_[&sprite] = std::move(found);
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
