/*
 * Keeps a tree of positions, z rotations and scales, storing local values only and deriving world
 * values by walking up the parents on each call. World setters convert through the parent and then
 * use the local setters, which advance the change counter. SetParent and SetSiblingIndex also edit
 * the parent's child list and advance the hierarchy counter.
 */
#include "engine/Transform.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    float radians = degrees * Mathf::Deg2Rad;
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Touch();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then offset; the ancestors repeat this on the result. With scale 2,
    // rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vec3 inParent = Rotate(scaled, localRotation_) + localPosition_;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order: the ancestors first, then the offset, rotation and
    // scale of this transform.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 unrotated = Rotate(inParent - localPosition_, -localRotation_);
    // An axis scaled to 0 cannot be inverted and yields 0 instead of infinity or NaN.
    auto divide = [](float v, float s) { return s == 0 ? 0.f : v / s; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y), divide(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    return localRotation_ + (parent_ ? parent_->rotation() : 0.f);
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.f));
}

Vec3 Transform::lossyScale() const {
    Vec3 above = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    return {above.x * localScale_.x, above.y * localScale_.y, above.z * localScale_.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent that is this transform or lies below it would close a cycle, and the upward walks
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    bool wasActive = owner_.activeInHierarchy();
    // World values have to be read while the old parent still applies.
    Vec3 world = position();
    float worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    ++hierarchyChanges_;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(world);
        SetRotation(worldRotation);
        Vec3 above = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto divide = [](float v, float s) { return s == 0 ? 0.f : v / s; };
        // Per axis, a world scale of 6 under a parent scale of 3 is stored as 2.
        SetLocalScale({divide(worldScale.x, above.x), divide(worldScale.y, above.y), divide(worldScale.z, above.z)});
    }
    Touch();
    // Under an active parent or an inactive one now: the world's lists of live components follow.
    if (owner_.activeInHierarchy() != wasActive) {
        if (World* world = World::CurrentOrNull()) world->ActivityMoved(owner_);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal, so index counts places among the other siblings: with three
    // children, 5 becomes 2, the end. SetAsLastSibling relies on this when it passes the full
    // child count.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    ++hierarchyChanges_;
    ++changes_;
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

}  // namespace engine
