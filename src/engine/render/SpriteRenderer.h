#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawer.h"

namespace engine {

// Draws a sprite at its object's transform, tinted by color.
class SpriteRenderer : public WorldDrawer {
public:
    std::shared_ptr<const Sprite> sprite;  // nothing is drawn without one
    Color color = Color::White();          // multiplies the sprite's pixels, alpha included
    bool flipX = false;                    // mirrored around the pivot
    bool flipY = false;
    Vec2 size;                             // drawn size in world units; zero: the sprite's own size
    Vec2 tileSize;                         // non-zero: the sprite repeats in tiles of this size over
                                           // the drawn size, from its bottom-left corner (no flipping)

    // Looks the sprite up by asset name in the shared cache.
    void SetSprite(const std::string& name);
    // The size drawn before the transform's scale.
    Vec2 drawnSize() const;
    Bounds bounds() const override;
    void DrawWorld(WorldDrawContext& context) override;
    void MakeTextures(WorldDrawContext& context) override;
    bool CoversView(const WorldDrawContext& context) const override;

private:
    // Local rectangle around the pivot.
    void LocalRect(Vec2& localMin, Vec2& localMax) const;

    std::shared_ptr<const Sprite> drawn_;  // sprite at the view's scale
};

}  // namespace engine
