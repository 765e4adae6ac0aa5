#pragma once
#include <string>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSource.h"

namespace engine {

struct Sprite;

// Gives the interface's named sprites their textures from the SVG sprite cache, rasterized at the
// scale they are shown at. Install it with engine::ui::SpriteSource::SetCurrent.
class SvgSpriteSource : public engine::ui::SpriteSource {
public:
    std::shared_ptr<engine::Texture> GetTexture(engine::Renderer& renderer, const engine::ui::Sprite& sprite,
                                                float pixelsPerUnit) override;

    // A named interface sprite at the SVG's own size (one canvas unit per SVG unit); a missing
    // file gives the 100x100 placeholder.
    static engine::ui::SpritePtr Named(const std::string& name);

private:
    // The cache's sprite for an interface sprite at a scale: asked for every image every frame,
    // and finding it by name builds keys and walks maps, so it is noted in the sprite.
    const engine::Sprite* Find(const engine::ui::Sprite& sprite, float pixelsPerUnit);
};

}  // namespace engine
