#pragma once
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
    // The box around the current pose, in world units.
    Bounds bounds() const override;

    // Skeleton space to world space for the current transform.
    Affine2 SkeletonToWorld() const;

private:
    std::vector<DrawItem> items_;
    float pixelScale_ = 0;  // texture pixels per skeleton unit drawn last
};

}  // namespace engine
