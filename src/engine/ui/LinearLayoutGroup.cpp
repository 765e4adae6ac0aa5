/*
 * Lines children up along a main axis and aligns each on the cross axis. Arrange measures all main
 * sizes first, since the free room decides the growth or the starting point, and places the
 * children in a second pass. preferredSize adds up the same child sizes, spacing and padding, so
 * an outer layout can ask how much room this group needs.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

namespace engine::ui {

namespace {
float Along(Vec2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
}  // namespace

float LinearLayoutGroup::ChildSize(RectTransform& child, Axis axis) const {
    bool controlled = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    return Along(controlled ? PreferredSizeOf(child) : child.rect().size(), axis);
}

void LinearLayoutGroup::Arrange() {
    auto children = LayoutChildren();
    // Leaving here also keeps size() - 1 below from wrapping around on an empty list.
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Rect rect = rectTransform().rect();
    Axis cross = axis_ == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
    bool horizontal = axis_ == Axis::Horizontal;
    float innerMain = horizontal ? rect.width - padding.left - padding.right : rect.height - padding.top - padding.bottom;
    float innerCross = horizontal ? rect.height - padding.top - padding.bottom : rect.width - padding.left - padding.right;
    bool controlMain = horizontal ? childControlWidth : childControlHeight;
    bool expandMain = horizontal ? childForceExpandWidth : childForceExpandHeight;
    bool controlCross = horizontal ? childControlHeight : childControlWidth;
    bool expandCross = horizontal ? childForceExpandHeight : childForceExpandWidth;

    std::vector<float> sizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) {
        sizes.push_back(ChildSize(*child, axis_));
        total += sizes.back();
    }
    // Children that do not fit give zero free room: they keep their sizes and run past the far
    // padding.
    float free = std::max(0.f, innerMain - total);
    float start = horizontal ? padding.left : padding.top;
    // Free room goes into the sizes or into the start, not both. With 300 inside, two children of
    // 100 and spacing 20, free is 80: expanding makes each child 140, while a factor of 0.5 moves
    // the start by 40.
    if (controlMain && expandMain) {
        for (float& size : sizes) size += free / static_cast<float>(sizes.size());
    } else {
        float factor = horizontal ? HorizontalFactor(childAlignment) : VerticalFactor(childAlignment);
        start += free * factor;
    }
    float crossFactor = horizontal ? VerticalFactor(childAlignment) : HorizontalFactor(childAlignment);
    float crossStart = horizontal ? padding.top : padding.left;

    float pos = start;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        float crossSize = ChildSize(child, cross);
        if (controlCross && expandCross) crossSize = innerCross;
        else if (controlCross) crossSize = std::min(crossSize, innerCross);
        SetChildAlongAxis(child, axis_, pos, sizes[i]);
        // An uncontrolled child may be larger than innerCross; the difference is then negative,
        // and a factor of 0.5 lets it stick out equally on both sides.
        SetChildAlongAxis(child, cross, crossStart + (innerCross - crossSize) * crossFactor, crossSize);
        pos += sizes[i] + spacing;
    }
}

Vec2 LinearLayoutGroup::preferredSize() {
    auto children = LayoutChildren();
    Axis cross = axis_ == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
    // Without children the group asks for its padding alone.
    float main = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1);
    float across = 0;
    for (RectTransform* child : children) {
        main += ChildSize(*child, axis_);
        across = std::max(across, ChildSize(*child, cross));
    }
    float padH = padding.left + padding.right, padV = padding.top + padding.bottom;
    return axis_ == Axis::Horizontal ? Vec2{main + padH, across + padV} : Vec2{across + padH, main + padV};
}

}  // namespace engine::ui
