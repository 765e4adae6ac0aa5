/*
 * Puts a posed skeleton into the world and draws it as textured quads. DrawWorld rejects what
 * can't be seen, settles a texture scale, then collects the draw items and submits one tinted quad
 * for each that has a texture. MakeTextures and MakeSkinTextures ask the same shared cache for
 * textures without drawing. Drawing, texture scale and bounds all go through SkeletonToWorld, so
 * placement, flip and scale agree between them.
 */
#include "engine/render/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/skeleton/SkeletonTextureCache.h"

namespace engine {

namespace {
// The item's unit square in world space: skeleton's world map after the item's own.
Affine2 Compose(const Affine2& skeletonToWorld, const Affine2D& item) {
    // Only the origin goes through Apply, which adds the translation; the axes are directions and
    // must not be moved. With a world scale of 2, an item 40 units wide gets an x axis of length
    // 80.
    return {skeletonToWorld.Apply({item.tx, item.ty}),
            skeletonToWorld.axisX * item.a + skeletonToWorld.axisY * item.b,
            skeletonToWorld.axisX * item.c + skeletonToWorld.axisY * item.d};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Whether a skeleton whose setup box is `box` may show in the view. Animations reach beyond the
// setup pose (a jump, a fall), so the box is widened by its own size on every side first.
bool MayShow(const SkeletonBounds& box, const Affine2& toWorld, const CameraView& view) {
    if (box.empty) return false;
    // A box from 0 to 2 is tested as -2 to 4, three times its size in each direction.
    const float marginX = box.maxX - box.minX, marginY = box.maxY - box.minY;
    const Vec2 corners[4] = {toWorld.Apply({box.minX - marginX, box.minY - marginY}),
                             toWorld.Apply({box.maxX + marginX, box.minY - marginY}),
                             toWorld.Apply({box.maxX + marginX, box.maxY + marginY}),
                             toWorld.Apply({box.minX - marginX, box.maxY + marginY})};
    // The view size is in pixels: 1920 wide at 100 pixels per unit reaches 9.6 units either side
    // of the centre.
    const float halfWidth = view.width * 0.5f / view.pixelsPerUnit, halfHeight = view.height * 0.5f / view.pixelsPerUnit;
    // The corners may be rotated, so the test uses the upright box around them. That can keep a
    // skeleton which is just out of view, which costs only some drawing.
    float lowX = corners[0].x, highX = corners[0].x, lowY = corners[0].y, highY = corners[0].y;
    for (Vec2 c : corners) {
        lowX = std::min(lowX, c.x), highX = std::max(highX, c.x);
        lowY = std::min(lowY, c.y), highY = std::max(highY, c.y);
    }
    return highX >= view.center.x - halfWidth && lowX <= view.center.x + halfWidth &&
           highY >= view.center.y - halfHeight && lowY <= view.center.y + halfHeight;
}
}  // namespace

void SkeletonAnimation::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

Affine2 SkeletonAnimation::SkeletonToWorld() const {
    Affine2 place = Affine2::Of(transform());
    // Only the x axis is negated, so the flip mirrors about the skeleton's own origin and both
    // axes keep their length.
    const float sx = flipX ? -scale : scale;
    return {place.origin, place.axisX * sx, place.axisY * scale};
}

void SkeletonAnimation::DrawWorld(WorldDrawContext& context) {
    if (color.a <= 0 || !context.renderer.rasterizes() || !HasSkeleton()) return;
    const Affine2 toWorld = SkeletonToWorld();
    const float worldPerUnit = WorldPerUnit(toWorld);
    // Written as !(x > 0) so that NaN is rejected along with zero. The setup box is tested instead
    // of the current pose, which avoids collecting items for a skeleton that is out of view.
    if (!(worldPerUnit > 0) || !MayShow(SetupBounds(), toWorld, context.view)) return;
    // Remembered because the next PixelScaleFor passes it to FollowScale as the scale in use.
    pixelScale_ = PixelScaleFor(context, worldPerUnit);
    const float pixelScale = pixelScale_;

    // CollectDrawItems appends, so last frame's items must go first; the vector keeps its
    // capacity.
    items_.clear();
    PosedSkeleton().CollectDrawItems(items_);
    SkeletonTextureCache& textures = SkeletonTextureCache::Shared();
    for (const DrawItem& item : items_) {
        const Texture* texture = textures.TextureFor(*item.attachment, pixelScale, context.renderer);
        // A part without a texture is skipped and the others still draw.
        if (!texture) continue;
        // Items come in slot order, so later slots are submitted after earlier ones. The tints
        // multiply: a slot alpha of 0.5 under a component alpha of 0.5 gives 0.25.
        context.DrawQuad(texture, Compose(toWorld, item.world), {0, 0}, {1, 1}, 0, 0, 1, 1, Multiply(item.color, color));
    }
}

// The square root of the area scale, so a stretch of 4 by 1 counts as 2. A flip makes the
// determinant negative, hence the abs; a collapsed axis gives 0, which the callers check for.
float SkeletonAnimation::WorldPerUnit(const Affine2& toWorld) {
    return std::sqrt(std::abs(toWorld.axisX.x * toWorld.axisY.y - toWorld.axisX.y * toWorld.axisY.x));
}

float SkeletonAnimation::PixelScaleFor(const WorldDrawContext& context, float worldPerUnit) const {
    // One output pixel per texture pixel for parts at their natural size.
    if (!(worldPerUnit > 0)) return 0;
    // At 100 pixels per world unit and 0.01 world units per skeleton unit, the wanted scale is 1
    // pixel per skeleton unit.
    return SkeletonTextureCache::FollowScale(pixelScale_, context.view.pixelsPerUnit * worldPerUnit);
}

void SkeletonAnimation::MakeTextures(WorldDrawContext& context) {
    if (HasSkeleton()) MakeSkinTextures(context, PosedSkeleton().SkinName());
}

// Requests textures for a skin without switching to it, so they can be prepared before SetSkin.
// The scale follows the same rule as DrawWorld but is not stored in pixelScale_.
void SkeletonAnimation::MakeSkinTextures(WorldDrawContext& context, std::string_view skinName) {
    if (!context.renderer.rasterizes() || !HasSkeleton()) return;
    const float pixelScale = PixelScaleFor(context, WorldPerUnit(SkeletonToWorld()));
    if (!(pixelScale > 0)) return;
    const SkeletonData& data = PosedSkeleton().Data();
    SkeletonTextureCache& textures = SkeletonTextureCache::Shared();
    // The default skin is included because ResolveAttachment falls back to it for whatever the
    // named skin lacks. An unknown name leaves just the default.
    for (const SkinData* skin : {data.DefaultSkin(), skinName.empty() ? nullptr : data.FindSkin(skinName)}) {
        if (!skin) continue;
        // Takes every attachment, not just those showing now, since an animation may switch to the
        // others later.
        for (const auto& [key, attachment] : skin->attachments) textures.TextureFor(attachment, pixelScale, context.renderer);
    }
}

// Measures the current pose, unlike the culling in DrawWorld, and uses the world transforms as
// last updated.
Bounds SkeletonAnimation::bounds() const {
    const SkeletonBounds box = PosedSkeleton().ComputeBounds();
    if (box.empty) return WorldDrawer::bounds();
    const Affine2 toWorld = SkeletonToWorld();
    Vec2 corners[4] = {toWorld.Apply({box.minX, box.minY}), toWorld.Apply({box.maxX, box.minY}),
                       toWorld.Apply({box.maxX, box.maxY}), toWorld.Apply({box.minX, box.maxY})};
    Vec2 low = corners[0], high = corners[0];
    for (Vec2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    const float z = transform().position().z;
    // Given as centre and full size: corners (1, 2) and (5, 4) make centre (3, 3) and size (4, 2).
    // The skeleton is flat, so the depth is 0.
    return {{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, z}, {high.x - low.x, high.y - low.y, 0}};
}

}  // namespace engine
