/*
 * Draws a posed skeleton as textured quads in an interface canvas. Update advances the animation,
 * and Draw then takes the posed parts, fetches a texture for each and maps its corners through
 * SkeletonToLocal. Draw also records the texture scale it used, from which PixelScaleIn works out
 * the next one; MakeTextures readies the same textures without recording it.
 */
#include "engine/render/skeleton/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/render/skeleton/SkeletonTextureCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SkeletonGraphic::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

ui::Matrix2D SkeletonGraphic::SkeletonToLocal() const {
    const float mirror = flipX ? -1.f : 1.f;
    if (scale > 0) return ui::Matrix2D::Scale({scale * mirror, scale});
    const SkeletonBounds box = SetupBounds();
    const ui::Rect rect = rectTransform().rect();
    const float width = box.maxX - box.minX;
    const float height = box.maxY - box.minY;
    // Without a usable box the zero matrix tells Draw and MakeTextures to stop, as they test its
    // area first.
    if (box.empty || width <= 0 || height <= 0) return ui::Matrix2D::Scale({0, 0});
    // The smaller ratio wins: a 200 by 100 box in a 100 by 100 rectangle gets min(0.5, 1) = 0.5
    // and is drawn 100 by 50.
    const float fit = std::min(rect.width / width, rect.height / height);
    // The box's centre onto the rectangle's centre; mirroring keeps the box in place.
    const Vec2 boxCenter{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f};
    const Vec2 rectCenter = rect.center();
    // Applied from right to left: box centre to the origin, scale and mirror, then out to the
    // rectangle's centre.
    return ui::Matrix2D::Translate(rectCenter) * ui::Matrix2D::Scale({fit * mirror, fit}) *
           ui::Matrix2D::Translate({-boxCenter.x, -boxCenter.y});
}

float SkeletonGraphic::PixelScaleIn(const ui::DrawContext& context, const ui::Matrix2D& toLocal) const {
    // The determinant is the area scale, so its root is the length scale: 0.5 on both axes gives
    // 0.25 and back to 0.5. Mirroring makes it negative, hence the abs.
    const float localPerUnit = std::sqrt(std::abs(toLocal.a * toLocal.d - toLocal.b * toLocal.c));
    return SkeletonTextureCache::FollowScale(pixelScale_, context.pixelsPerUnit * localPerUnit);
}

void SkeletonGraphic::MakeTextures(const ui::DrawContext& context) {
    if (!context.renderer.rasterizes() || !HasSkeleton()) return;
    const ui::Matrix2D toLocal = SkeletonToLocal();
    if (!(std::abs(toLocal.a * toLocal.d - toLocal.b * toLocal.c) > 0)) return;
    const float pixelScale = PixelScaleIn(context, toLocal);
    items_.clear();
    PosedSkeleton().CollectDrawItems(items_);
    for (const DrawItem& item : items_) SkeletonTextureCache::Shared().TextureFor(*item.attachment, pixelScale, context.renderer);
}

void SkeletonGraphic::Draw(const ui::DrawContext& context) {
    const Color tint = drawColor();
    if (tint.a <= 0 || context.alpha <= 0 || !context.renderer.rasterizes() || !HasSkeleton()) return;
    const ui::Matrix2D toLocal = SkeletonToLocal();
    const float localPerUnit = std::sqrt(std::abs(toLocal.a * toLocal.d - toLocal.b * toLocal.c));
    if (!(localPerUnit > 0)) return;
    pixelScale_ = PixelScaleIn(context, toLocal);
    const float pixelScale = pixelScale_;

    items_.clear();
    PosedSkeleton().CollectDrawItems(items_);
    SkeletonTextureCache& textures = SkeletonTextureCache::Shared();
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    for (const DrawItem& item : items_) {
        const Texture* texture = textures.TextureFor(*item.attachment, pixelScale, context.renderer);
        // A part without a texture is left out and the others are still drawn.
        if (!texture) continue;
        const Color color{item.color.r * tint.r, item.color.g * tint.g, item.color.b * tint.b, item.color.a * tint.a};
        // The unit square's corners from the top-left, clockwise on screen; v runs down the texture.
        auto corner = [&](float u, float v) { return toLocal.Apply(item.Corner(u, v)); };
        const Vertex quad[4] = {{corner(0, 1), color, {0, 0}},
                                {corner(1, 1), color, {1, 0}},
                                {corner(1, 0), color, {1, 1}},
                                {corner(0, 0), color, {0, 1}}};
        context.Draw(texture, quad, indices);
    }
}

}  // namespace engine
