#pragma once
#include <string>
#include <unordered_map>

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
    // The cache's sprite last found for an interface sprite: asked for every image every frame,
    // and finding it by name builds keys and walks maps.
    struct Found {
        std::string name;
        float width = 0;
        float pixelsPerUnit = 0;
        unsigned long long generation = 0;  // SpriteCache::generation() when found
        const engine::Sprite* svg = nullptr;  // null: nothing to draw
    };
    const engine::Sprite* Find(const engine::ui::Sprite& sprite, float pixelsPerUnit);
    static constexpr std::size_t kMaxFound = 2048;
    std::unordered_map<const engine::ui::Sprite*, Found> found_;
};

}  // namespace engine
