#pragma once
#include <memory>
#include <span>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteCache;
struct Sprite;
class Transform;

// An axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 size;
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
};

// A transform's local-to-world map in the plane: world = origin + x * axisX + y * axisY.
struct Affine2 {
    Vec2 origin;
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};

    static Affine2 Of(const Transform& transform);
    Vec2 Apply(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
};

// What a world drawer draws with in one frame.
struct WorldDrawContext {
    Renderer& renderer;
    SpriteCache& sprites;
    CameraView view;

    // A textured (or flat, texture null) quad: local rectangle (x0,y0)-(x1,y1) in world units under
    // place; uv left/top/right/bottom.
    void DrawQuad(const Texture* texture, const Affine2& place, Vec2 localMin, Vec2 localMax, float u0, float v0,
                  float u1, float v1, Color color) const;
    // sprite as it should be rasterized for this view (one texture pixel per output pixel, within
    // a tenth, so a zooming camera re-rasterizes only now and then). drawn keeps the answer
    // between frames. Returns the texture, or null when nothing is to be drawn.
    const Texture* Realize(const std::shared_ptr<const Sprite>& sprite, std::shared_ptr<const Sprite>& drawn) const;
};

// A component drawn in the world pass, in ascending sortingOrder (creation order on a tie), only
// while it is enabled and its object active.
class WorldDrawer : public Component {
public:
    WorldDrawer() { ListAs(ComponentKind::WorldDrawer); }

    int sortingOrder = 0;

    virtual void DrawWorld(WorldDrawContext& context) = 0;
    // Makes the textures its drawing would need in this view, drawing nothing, whether or not it
    // is active: art made before it first shows. An open TextureBudget bounds it.
    virtual void MakeTextures(WorldDrawContext&) {}
    // True when what it would draw now is opaque over the whole output, so nothing drawn before
    // it can show (the frame skips those). False whenever that is not certain.
    virtual bool CoversView(const WorldDrawContext&) const { return false; }
    // The world box it covers (at its position with zero size when it draws nothing).
    virtual Bounds bounds() const;
};

}  // namespace engine
