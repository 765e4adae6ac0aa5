#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/PreferredSizeSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Places the active children of its object (each with a rect transform); the canvas runs it every
// layout pass, top down, after content sizes have been fitted.
class LayoutGroup : public Component, public PreferredSizeSource {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void Arrange() = 0;

    RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Places a child along one axis: pos is the distance from the left (or top) edge.
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size);
    // What a child would like to be: its size source's answer, else its current size.
    static Vec2 PreferredSizeOf(RectTransform& child);
};

}  // namespace engine::ui
