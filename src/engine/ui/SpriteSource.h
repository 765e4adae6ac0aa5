#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine::ui {

class Sprite;

// Where named sprites get their textures: the renderer's sprite cache adapts to this. Textures
// are asked for at the scale they are shown at, so the source can rasterize vector art crisply.
class SpriteSource {
public:
    // What a source last found for a sprite, kept in the sprite: a sprite's name and size never
    // change once made, so only the scale and the source's own state can change the answer.
    struct Found {
        const SpriteSource* source = nullptr;
        float pixelsPerUnit = 0;
        unsigned long long stamp = 0;  // the source's, when found
        const void* answer = nullptr;
    };

    virtual ~SpriteSource() = default;
    virtual std::shared_ptr<Texture> GetTexture(Renderer& renderer, const Sprite& sprite, float pixelsPerUnit) = 0;

    // The source named sprites use; null: named sprites draw nothing.
    static SpriteSource* current();
    static void SetCurrent(SpriteSource* source);
};

}  // namespace engine::ui
