/*
 * Takes sprites and quads from world space to textures and pixels for the renderer. A drawer gets
 * its texture from Realize, which keeps a suitably scaled sprite in the caller's drawn pointer,
 * then places rectangles with an Affine2 and submits them through DrawQuad. DrawQuad projects the
 * corners through the view and drops quads that miss the output.
 */
#include "engine/render/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/SpriteCache.h"

namespace engine {

Affine2 Affine2::Of(const Transform& transform) {
    // An affine map is fixed by where it sends the origin and the two unit points; subtracting the
    // origin leaves the axes with their rotation and scale.
    Vec2 origin = transform.TransformPoint({0, 0, 0}).xy();
    return {origin, transform.TransformPoint({1, 0, 0}).xy() - origin, transform.TransformPoint({0, 1, 0}).xy() - origin};
}

void WorldDrawContext::DrawQuad(const Texture* texture, const Affine2& place, Vec2 localMin, Vec2 localMax, float u0,
                                float v0, float u1, float v1, Color color) const {
    // Corners from the top-left, clockwise on screen; v0 is the top row of the texture.
    Vertex vertices[4] = {
        {view.ToPixels(place.Apply({localMin.x, localMax.y})), color, {u0, v0}},
        {view.ToPixels(place.Apply({localMax.x, localMax.y})), color, {u1, v0}},
        {view.ToPixels(place.Apply({localMax.x, localMin.y})), color, {u1, v1}},
        {view.ToPixels(place.Apply({localMin.x, localMin.y})), color, {u0, v1}},
    };
    // Wholly beside the output (a tile scrolled away, a block far down the tower): nothing to draw.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    // The box around the projected corners also handles rotated quads. It may keep one that just
    // misses a corner of the output, but never drops a visible one.
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(renderer.width()) || y0 >= static_cast<float>(renderer.height()))
        return;
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(texture, vertices, indices);
}

const Texture* WorldDrawContext::Realize(const std::shared_ptr<const Sprite>& sprite,
                                         std::shared_ptr<const Sprite>& drawn) const {
    if (!sprite || !renderer.rasterizes()) return nullptr;
    if (sprite->fromTexture()) {
        drawn = sprite;
        return sprite->texture && renderer.Owns(*sprite->texture) ? sprite->texture.get() : nullptr;
    }
    // For example, a view of 150 pixels per unit and a sprite of 100 per unit want scale 1.5.
    float wanted = view.pixelsPerUnit / sprite->pixelsPerUnit;
    // A rescaled sprite is a different object from its source, so the fields that identify the
    // picture are compared as well.
    bool sameSource = drawn && (drawn == sprite || (drawn->path == sprite->path && drawn->svg == sprite->svg &&
                                                    drawn->pivot == sprite->pivot &&
                                                    drawn->pixelsPerUnit == sprite->pixelsPerUnit));
    // A sprite drawn at 1.5 is kept while the wanted scale stays between about 1.36 and 1.67. With
    // drawn null, sameSource is false and the scale is not read.
    if (!sameSource || std::abs(drawn->scale / wanted - 1.f) > 0.1f) drawn = sprites.AtScale(sprite, wanted);
    return sprites.TextureFor(*drawn, renderer);
}

Bounds WorldDrawer::bounds() const { return {transform().position(), {0, 0, 0}}; }

}  // namespace engine
