/*
 * Gathers the children a layout may place, and gives derived layouts two steps to build on: asking
 * a child for its wanted size and pinning it to the parent's left or top edge.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine::ui {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf() || object.IsDestroying()) continue;
        if (auto* rect = object.GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    Edge edge = axis == Axis::Horizontal ? Edge::Left : Edge::Top;
    child.SetInsetAndSizeFromParentEdge(edge, pos, size);
}

Vec2 LayoutGroup::PreferredSizeOf(RectTransform& child) {
    const InterfaceParts& parts = child.parts();
    // A nested layout group answers first, even when another size source comes earlier in the
    // object's component list.
    PreferredSizeSource* source = parts.layoutGroup ? parts.layoutGroup : parts.sizeSource;
    return source ? source->preferredSize() : child.rect().size();
}

}  // namespace engine::ui
