/*
 * Places interface objects under a parent, either at a single anchor point or stretched over it,
 * and returns the layout rectangle for further changes.
 */
#include "ui/kit/Node.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

namespace kit {

RectTransform& Node(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rect = RectTransform::Create(name, &parent);
    // Both anchors are the same point, so the size delta is the actual size and does not follow
    // the parent's.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

RectTransform& Stretched(const std::string& name, GameObject& parent) {
    auto& rect = RectTransform::Create(name, &parent);
    rect.Stretch();
    return rect;
}

RectTransform& Adopt(GameObject& object, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    object.transform().SetParent(&parent.transform(), false);
    auto& rect = RectTransform::Of(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    // An adopted object may arrive with a scale of its own, which would distort the size just set.
    object.transform().SetLocalScale({1, 1, 1});
    return rect;
}

}  // namespace kit
