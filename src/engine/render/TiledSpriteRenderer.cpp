/*
 * Fills a rectangle with copies of one sprite, cutting the tiles at its edges so that nothing
 * sticks out. Drawing first realizes the sprite into drawn_, then takes the tile size from the
 * component or from drawn_, adjusts it by the material and passes everything to DrawTiles, which
 * issues one quad per tile. DrawTiles keeps no state, so it works for other callers with their own
 * values.
 */
#include "engine/render/TiledSpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

// Null is ignored, so material_ stays set from the constructor on; DrawWorld dereferences it
// unchecked.
void TiledSpriteRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (material) material_ = std::move(material);
}

Bounds TiledSpriteRenderer::bounds() const {
    // A rotated rectangle needs a larger box, so all four corners count: 2x2 turned by 45 degrees
    // gives about 2.83x2.83.
    Affine2 place = Affine2::Of(transform());
    Vec2 half = size * 0.5f;
    Vec2 corners[4] = {place.Apply({-half.x, -half.y}), place.Apply({half.x, -half.y}), place.Apply({half.x, half.y}),
                       place.Apply({-half.x, half.y})};
    Vec2 low = corners[0], high = corners[0];
    for (Vec2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, transform().position().z},
            {high.x - low.x, high.y - low.y, 0}};
}

void TiledSpriteRenderer::MakeTextures(WorldDrawContext& context) { context.Realize(sprite, drawn_); }

void TiledSpriteRenderer::DrawWorld(WorldDrawContext& context) {
    if (color.a <= 0 || size.x <= 0 || size.y <= 0) return;
    const Texture* texture = context.Realize(sprite, drawn_);
    if (!texture) return;
    Vec2 tile = tileSize.x > 0 && tileSize.y > 0 ? tileSize : drawn_->worldSize();
    Vec2 scale = material_->mainTextureScale;
    // A texture scale of 2 halves the tile and so doubles the repeats along that axis.
    if (scale.x > 0 && scale.y > 0) tile = {tile.x / scale.x, tile.y / scale.y};
    if (tile.x <= 0 || tile.y <= 0) return;

    DrawTiles(context, texture, *drawn_, Affine2::Of(transform()), size, tile, material_->mainTextureOffset, color);
}

void TiledSpriteRenderer::DrawTiles(WorldDrawContext& context, const Texture* texture, const Sprite& drawn,
                                    const Affine2& place, Vec2 size, Vec2 tile, Vec2 offset, Color color) {
    // In pattern space (tiles, y up) the rectangle spans [offset, offset + size / tile).
    Vec2 span{size.x / tile.x, size.y / tile.y};
    if (span.x * span.y > 4096) return;  // a pattern this fine is a mistake, not a picture
    float u0, v0, u1, v1;
    drawn.UvRect(u0, v0, u1, v1);
    Vec2 origin = size * -0.5f;
    // Starting at the floor includes the partly visible first row: offset 0.25 with a span of 2
    // gives rows 0, 1 and 2, cut to 0.75, 1 and 0.25 tiles.
    for (float ty = std::floor(offset.y); ty < offset.y + span.y; ty += 1) {
        float y0 = std::max(ty, offset.y), y1 = std::min(ty + 1, offset.y + span.y);
        for (float tx = std::floor(offset.x); tx < offset.x + span.x; tx += 1) {
            float x0 = std::max(tx, offset.x), x1 = std::min(tx + 1, offset.x + span.x);
            // The clipped part of this tile, as texture coordinates (v runs down the texture).
            float a0 = Mathf::Lerp(u0, u1, x0 - tx), a1 = Mathf::Lerp(u0, u1, x1 - tx);
            // y runs up but v runs down, so the tile's upper edge y1 gives the quad's top
            // coordinate b0.
            float b0 = Mathf::Lerp(v1, v0, y1 - ty), b1 = Mathf::Lerp(v1, v0, y0 - ty);
            // Taking the offset off again keeps the rectangle in place while the pattern moves
            // through it.
            Vec2 localMin = origin + Vec2{(x0 - offset.x) * tile.x, (y0 - offset.y) * tile.y};
            Vec2 localMax = origin + Vec2{(x1 - offset.x) * tile.x, (y1 - offset.y) * tile.y};
            context.DrawQuad(texture, place, localMin, localMax, a0, b0, a1, b1, color);
        }
    }
}

}  // namespace engine
