/*
 * Places a sprite in the world and draws it as one quad or as tiles. LocalRect gives the rectangle
 * around the pivot, and bounds, DrawWorld and CoversView each put it through the object's
 * transform. Realize is handed drawn_, and drawing then takes its texture coordinates from drawn_
 * rather than from sprite.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TiledSpriteRenderer.h"

namespace engine {

void SpriteRenderer::SetSprite(const std::string& name) { sprite = SpriteCache::Shared().Get(name); }

Vec2 SpriteRenderer::drawnSize() const {
    // Both sides must be positive for size to count; setting just one leaves the sprite's own
    // size.
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->worldSize() : Vec2{};
}

// With flipping, localMin may exceed localMax: an extent 4 wide with pivot 0.25 spans -1 to 3, and
// flipX turns that into 1 to -3. Callers needing a true minimum must sort.
void SpriteRenderer::LocalRect(Vec2& localMin, Vec2& localMax) const {
    Vec2 extent = drawnSize();
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    localMin = {-pivot.x * extent.x, -pivot.y * extent.y};
    localMax = localMin + extent;
    // Flipping mirrors around the pivot, as a negative scale would: the corner that carries the
    // texture's left edge moves to the right.
    if (flipX) localMin.x = -localMin.x, localMax.x = -localMax.x;
    if (flipY) localMin.y = -localMin.y, localMax.y = -localMax.y;
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return WorldDrawer::bounds();
    Vec2 localMin, localMax;
    LocalRect(localMin, localMax);
    Affine2 place = Affine2::Of(transform());
    // All four corners are needed, since under rotation any of them can be the outermost.
    Vec2 corners[4] = {place.Apply(localMin), place.Apply({localMax.x, localMin.y}), place.Apply(localMax),
                       place.Apply({localMin.x, localMax.y})};
    Vec2 low = corners[0], high = corners[0];
    for (Vec2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    float z = transform().position().z;
    return {{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, z}, {high.x - low.x, high.y - low.y, 0}};
}

void SpriteRenderer::MakeTextures(WorldDrawContext& context) { context.Realize(sprite, drawn_); }

void SpriteRenderer::DrawWorld(WorldDrawContext& context) {
    // Returning before Realize spares a fully transparent sprite its texture here; MakeTextures
    // makes no such check.
    if (color.a <= 0) return;
    const Texture* texture = context.Realize(sprite, drawn_);
    if (!texture) return;
    Vec2 localMin, localMax;
    LocalRect(localMin, localMax);
    if (tileSize.x > 0 && tileSize.y > 0) {
        // The tiles fill the same rectangle as the whole picture would.
        Affine2 place = Affine2::Of(transform());
        // DrawTiles gets the rectangle's centre as origin, as the pivot may lie elsewhere. The
        // extent passed with it is negative along a flipped axis.
        place.origin = place.Apply((localMin + localMax) * 0.5f);
        TiledSpriteRenderer::DrawTiles(context, texture, *drawn_, place, localMax - localMin, tileSize, {}, color);
        return;
    }
    float u0, v0, u1, v1;
    drawn_->UvRect(u0, v0, u1, v1);
    context.DrawQuad(texture, Affine2::Of(transform()), localMin, localMax, u0, v0, u1, v1, color);
}

}  // namespace engine

namespace engine {

// drawn_ may be a different object from sprite and still count, provided path and svg match, as
// with the same picture at another scale.
bool SpriteRenderer::CoversView(const WorldDrawContext& context) const {
    // Known opaque only once drawn at this sprite: the first frame draws everything.
    if (color.a < 1 || !sprite || !drawn_ || !drawn_->opaque || !drawn_->texture ||
        (drawn_ != sprite && (drawn_->path != sprite->path || drawn_->svg != sprite->svg)))
        return false;
    Affine2 place = Affine2::Of(transform());
    if (place.axisX.y != 0 || place.axisY.x != 0) return false;  // turned: not a box on screen
    Vec2 localMin, localMax;
    LocalRect(localMin, localMax);
    Vec2 a = context.view.ToPixels(place.Apply(localMin));
    Vec2 b = context.view.ToPixels(place.Apply(localMax));
    // Taking the smaller and larger of the two corners makes the test hold for flipped sprites and
    // for either direction of the pixel axes.
    return std::min(a.x, b.x) <= 0 && std::min(a.y, b.y) <= 0 && std::max(a.x, b.x) >= context.view.width &&
           std::max(a.y, b.y) >= context.view.height;
}

}  // namespace engine
