#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation (degrees around z) and scale of an object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    // Counters over every transform, for caches of derived values (interface rectangles and
    // matrices): changes moves with any position, rotation, scale, parent or sibling order change;
    // hierarchyChanges only with parent and sibling order changes.
    static unsigned long long changes() { return changes_; }
    static unsigned long long hierarchyChanges() { return hierarchyChanges_; }

private:
    void Touch() { ++changes_; }

    static inline unsigned long long changes_ = 1;
    static inline unsigned long long hierarchyChanges_ = 1;

    GameObject& owner_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
