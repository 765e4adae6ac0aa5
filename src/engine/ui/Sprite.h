#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/SpriteSource.h"

namespace engine::ui {

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

// Nine-slice insets in canvas units at the sprite's native size: left, bottom, right, top.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// An image an Image draws: a name, a native size in canvas units, optional nine-slice borders and
// a way to its texture; shared as const, so none of them changes once made. The texture comes from one of: a texture made beforehand, pixels turned
// into a texture on first use, a painter that draws the pixels at the scale they are shown at
// (crisp shapes at any screen size), or the current SpriteSource by name (the game's SVG art).
class Sprite {
public:
    using Painter = std::function<Bitmap(float pixelsPerUnit)>;

    std::string name;
    Vec2 size{100, 100};
    SpriteBorder border;

    static SpritePtr Named(std::string name, Vec2 size, SpriteBorder border = {});
    static SpritePtr FromTexture(std::string name, std::shared_ptr<Texture> texture, Vec2 size, SpriteBorder border = {});
    static SpritePtr FromBitmap(std::string name, Bitmap bitmap, Vec2 size, SpriteBorder border = {});
    static SpritePtr FromPainter(std::string name, Painter painter, Vec2 size, SpriteBorder border = {});

    // The texture to draw with at this scale (output pixels per canvas unit); null when there is
    // none (a named sprite the source does not know).
    std::shared_ptr<Texture> TextureFor(Renderer& renderer, float pixelsPerUnit) const;
    // The sprite source's note of what it found for this sprite.
    SpriteSource::Found& sourceFound() const { return sourceFound_; }

private:
    std::shared_ptr<Texture> texture_;
    Bitmap bitmap_;
    Painter painter_;
    // Textures made here, per renderer and scale step; the last renderer only.
    mutable const Renderer* cachedRenderer_ = nullptr;
    mutable std::map<int, std::shared_ptr<Texture>> cache_;
    mutable SpriteSource::Found sourceFound_;
};

}  // namespace engine::ui
