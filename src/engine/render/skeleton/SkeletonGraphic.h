#pragma once
#include <vector>

#include "engine/render/skeleton/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A skeleton drawn inside an interface canvas, in hierarchy order like an image, faded by the
// canvas groups above it. It plays in Update on game time (or real time with unscaledTime, for
// screens shown while the game is paused).
//
// Placement in its RectTransform: with scale 0 the skeleton's setup-pose box (under the current
// skin) is fitted into the rectangle, keeping its shape, and centred; with a fixed scale the
// skeleton's origin sits at the rectangle's pivot.
class SkeletonGraphic : public ui::Graphic, public SkeletonPlayer {
public:
    float scale = 0;     // canvas units per skeleton unit; 0 fits the setup pose into the rectangle
    bool flipX = false;  // mirrored around the skeleton's origin

    SkeletonGraphic() { raycastTarget = false; }

    void Update() override;
    void Draw(const ui::DrawContext& context) override;
    void MakeTextures(const ui::DrawContext& context) override;

    // Skeleton space to the rect transform's local space (canvas units, y up, around the pivot).
    ui::Matrix2D SkeletonToLocal() const;

private:
    // Texture pixels per skeleton unit in this context, following the scale drawn last.
    float PixelScaleIn(const ui::DrawContext& context, const ui::Matrix2D& toLocal) const;

    std::vector<DrawItem> items_;
    float pixelScale_ = 0;  // texture pixels per skeleton unit drawn last
    std::vector<Vertex> vertices_;
};

}  // namespace engine
