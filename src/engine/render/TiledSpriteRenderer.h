#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawer.h"

namespace engine {

// Repeats a sprite over a rectangle; the material's texture offset scrolls the pattern (an offset
// of 1 moves it by one whole tile). Renderers given the same material scroll together.
class TiledSpriteRenderer : public WorldDrawer, public MaterialHolder {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    Vec2 size{1, 1};             // the covered rectangle in world units, centred on the object
    Vec2 tileSize;               // one tile in world units; zero: the sprite's own size

    TiledSpriteRenderer() : material_(std::make_shared<Material>()) {}

    const std::shared_ptr<Material>& material() const override { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) override;
    Bounds bounds() const override;
    void DrawWorld(WorldDrawContext& context) override;
    void MakeTextures(WorldDrawContext& context) override;

    // Repeats texture (drawn's picture) in tiles of tile world units over a size rectangle
    // centred under place, the pattern shifted by offset tiles.
    static void DrawTiles(WorldDrawContext& context, const Texture* texture, const Sprite& drawn, const Affine2& place,
                          Vec2 size, Vec2 tile, Vec2 offset, Color color);

private:
    std::shared_ptr<Material> material_;
    std::shared_ptr<const Sprite> drawn_;
};

}  // namespace engine
