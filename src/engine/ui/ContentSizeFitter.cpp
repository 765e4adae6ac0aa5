/*
 * Resizes the fitter's own rectangle, on the axes that ask for it, to what its layout group or
 * other size source prefers.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::Fit() {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    RectTransform& rect = RectTransform::Of(gameObject());
    const InterfaceParts& parts = rect.parts();
    // The layout group wins when the object has both.
    PreferredSizeSource* source = parts.layoutGroup ? parts.layoutGroup : parts.sizeSource;
    if (!source) return;
    Vec2 size = source->preferredSize();
    Vec2 current = rect.rect().size();
    // An axis already at its size is not written again.
    if (horizontalFit != FitMode::Unconstrained && current.x != size.x) rect.SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    if (verticalFit != FitMode::Unconstrained && current.y != size.y) rect.SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

}  // namespace engine::ui
