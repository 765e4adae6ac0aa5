#pragma once
#include <string_view>
#include <vector>

#include "engine/render/WorldDrawer.h"
#include "engine/render/skeleton/SkeletonPlayer.h"

namespace engine {

// A skeleton drawn in the world at its object's transform, in sortingOrder with the sprites.
// It plays in Update on game time (or real time with unscaledTime) while its object is active.
// Skeleton space maps to the object's local space by `scale`; a negative x scale of the transform
// (or flipX) mirrors it.
class SkeletonAnimation : public WorldDrawer, public SkeletonPlayer {
public:
    Color color = Color::White();  // multiplies every part's colour, alpha included
    float scale = 0.01f;           // world units per skeleton unit: 100 units make one world unit
    bool flipX = false;            // mirrored around the skeleton's origin

    void Update() override;
    void DrawWorld(WorldDrawContext& context) override;
    // Every part of its skin (and the default skin's), as this view would draw them now.
    void MakeTextures(WorldDrawContext& context) override;
    // The same for another skin of its skeleton, which it may wear later; its own stays on.
    void MakeSkinTextures(WorldDrawContext& context, std::string_view skinName);
    // The box around the current pose, in world units.
    Bounds bounds() const override;

    // Skeleton space to world space for the current transform.
    Affine2 SkeletonToWorld() const;

private:
    // World units per skeleton unit (the square root of the placement's area scale).
    static float WorldPerUnit(const Affine2& toWorld);
    // Texture pixels per skeleton unit for this view: what the first frame drawn would choose.
    float PixelScaleFor(const WorldDrawContext& context, float worldPerUnit) const;

    std::vector<DrawItem> items_;
    float pixelScale_ = 0;  // texture pixels per skeleton unit drawn last
};

}  // namespace engine
