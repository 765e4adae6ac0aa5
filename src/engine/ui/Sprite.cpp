/*
 * Creates sprites and resolves them to textures. Each factory fills at most one origin (texture,
 * bitmap or painter), and TextureFor tries them in a fixed order, falling back to the current
 * SpriteSource when none is set. Textures made from bitmaps and painters are cached in the sprite
 * by scale step, for one renderer at a time.
 */
#include "engine/ui/Sprite.h"

#include <cmath>

#include "engine/TextureBudget.h"
#include "engine/ui/SpriteSource.h"

namespace engine::ui {

namespace {
// Returns a non-const sprite so that a factory can still set its origin before sharing it as
// const.
std::shared_ptr<Sprite> Make(std::string name, Vec2 size, SpriteBorder border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->size = size;
    sprite->border = border;
    return sprite;
}
}  // namespace

SpritePtr Sprite::Named(std::string name, Vec2 size, SpriteBorder border) {
    return Make(std::move(name), size, border);
}

SpritePtr Sprite::FromTexture(std::string name, std::shared_ptr<Texture> texture, Vec2 size, SpriteBorder border) {
    auto sprite = Make(std::move(name), size, border);
    sprite->texture_ = std::move(texture);
    return sprite;
}

SpritePtr Sprite::FromBitmap(std::string name, Bitmap bitmap, Vec2 size, SpriteBorder border) {
    auto sprite = Make(std::move(name), size, border);
    sprite->bitmap_ = std::move(bitmap);
    return sprite;
}

SpritePtr Sprite::FromPainter(std::string name, Painter painter, Vec2 size, SpriteBorder border) {
    auto sprite = Make(std::move(name), size, border);
    sprite->painter_ = std::move(painter);
    return sprite;
}

std::shared_ptr<Texture> Sprite::TextureFor(Renderer& renderer, float pixelsPerUnit) const {
    if (texture_) return texture_;
    if (bitmap_.empty() && !painter_) {
        SpriteSource* source = SpriteSource::current();
        return source ? source->GetTexture(renderer, *this, pixelsPerUnit) : nullptr;
    }
    // A texture belongs to the renderer that made it, so a change of renderer empties the cache.
    if (cachedRenderer_ != &renderer) {
        cache_.clear();
        cachedRenderer_ = &renderer;
    }
    // Painted sprites are redrawn per eighth of a scale octave, so zooms reuse nearby sizes.
    int step = painter_ ? static_cast<int>(std::lround(std::log2(std::max(pixelsPerUnit, 1e-3f)) * 8)) : 0;
    // A scale of 2 is step 8, and 2.05 also rounds to 8 and reuses that texture. Bitmaps have a
    // single step, 0.
    auto found = cache_.find(step);
    if (found != cache_.end()) return found->second;
    // Returns before anything is cached, so a later call tries again.
    if (!TextureBudget::Allow()) return nullptr;
    std::shared_ptr<Texture> texture;
    if (painter_) {
        // Paints at the step's own scale, not the requested one, so the result doesn't depend on
        // which request came first.
        Bitmap painted = painter_(std::exp2(step / 8.f));
        if (!painted.empty()) texture = renderer.CreateTexture(painted.width, painted.height, painted.rgba.data());
    } else {
        texture = renderer.CreateTexture(bitmap_.width, bitmap_.height, bitmap_.rgba.data());
    }
    // A painter's empty bitmap is stored as null too, which stops it being painted again at this
    // step.
    cache_[step] = texture;
    return texture;
}

}  // namespace engine::ui
