/*
 * Computes rectangles from anchors, pivot and size, writes the pivot's position into the
 * Transform, and maps between local and world space. Setters take up outside Transform moves,
 * change the fields and write at once; rect() and Refresh() catch up lazily after changes
 * elsewhere. Cached rectangles are checked against shared counters, so one size change or
 * hierarchy change outdates them all. Matrices follow the Transform change count instead, and need
 * Refresh first when the layout may have changed.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PreferredSizeSource.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {
// A Transform's own map from its space to its parent's, and back (zero scale maps to zero).
Matrix2D LocalToParent(const Transform& t) {
    float radians = t.localRotation() * Mathf::Deg2Rad;
    float c = std::cos(radians), s = std::sin(radians);
    Vec3 scale = t.localScale(), position = t.localPosition();
    return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, position.x, position.y};
}

Matrix2D ParentToLocal(const Transform& t) {
    float radians = -t.localRotation() * Mathf::Deg2Rad;
    float c = std::cos(radians), s = std::sin(radians);
    Vec3 scale = t.localScale(), position = t.localPosition();
    float ix = scale.x == 0 ? 0.f : 1.f / scale.x, iy = scale.y == 0 ? 0.f : 1.f / scale.y;
    // Undoes LocalToParent in reverse order: shift back, rotate by the negative angle, then divide
    // by the scale.
    Matrix2D unrotate{c * ix, s * iy, -s * ix, c * iy, 0, 0};
    return unrotate * Matrix2D::Translate({-position.x, -position.y});
}

// The world matrices of a plain Transform chain (no rect transform caches on the way).
Matrix2D ChainToWorld(const Transform* t) {
    Matrix2D m;
    // An ancestor's map applies after those below it, so it goes on the left; ChainToLocal, the
    // inverse, adds it on the right.
    for (; t; t = t->parent()) m = LocalToParent(*t) * m;
    return m;
}

Matrix2D ChainToLocal(const Transform* t) {
    Matrix2D m;
    for (; t; t = t->parent()) m = m * ParentToLocal(*t);
    return m;
}
}  // namespace

RectTransform::RectTransform() { LayoutChanged(); }

// Outdating the stamps makes other objects look up parent_ again instead of following a pointer to
// this one.
RectTransform::~RectTransform() { LayoutChanged(); }

RectTransform::Stamp RectTransform::CurrentStamp() { return {layoutChanges_, Transform::hierarchyChanges()}; }

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(std::string name, GameObject* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    return *object->AddComponent<RectTransform>();
}

Vec2 RectTransform::anchoredPosition() const {
    AdoptTransformMove();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 value) { SetAnchors(value, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 value) { SetAnchors(anchorMin_, value); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AdoptTransformMove();
    // The count must move before parentRect() runs below, because that call caches rect_ again;
    // otherwise the old rectangle would still pass as current.
    if (min != anchorMin_ || max != anchorMax_) LayoutChanged();
    anchorMin_ = min;
    anchorMax_ = max;
    Write(parentRect());
}

void RectTransform::SetPivot(Vec2 value) {
    AdoptTransformMove();
    if (value != pivot_) LayoutChanged();
    pivot_ = value;
    Write(parentRect());
}

// The layout count stays put: rectangles are relative to their own pivot, so a move changes
// neither this one nor those of the children.
void RectTransform::SetAnchoredPosition(Vec2 value) {
    AdoptTransformMove();
    anchoredPosition_ = value;
    Write(parentRect());
}

void RectTransform::SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
void RectTransform::SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }

void RectTransform::SetSizeDelta(Vec2 value) {
    AdoptTransformMove();
    if (value != sizeDelta_) LayoutChanged();
    sizeDelta_ = value;
    Write(parentRect());
}

Vec2 RectTransform::offsetMin() const {
    Vec2 position = anchoredPosition();
    return {position.x - sizeDelta_.x * pivot_.x, position.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
    Vec2 position = anchoredPosition();
    return {position.x + sizeDelta_.x * (1 - pivot_.x), position.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner and leaves the upper-right in place. With pivot 0.5, size 100 and
// position 0, raising the offset from -50 to -30 gives size 80 and position 10, so the other
// corner stays at 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - offsetMin();
    Vec2 position = anchoredPosition();
    if (offset != Vec2{}) LayoutChanged();
    sizeDelta_ = sizeDelta_ - offset;
    SetAnchoredPosition({position.x + offset.x * (1 - pivot_.x), position.y + offset.y * (1 - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - offsetMax();
    Vec2 position = anchoredPosition();
    if (offset != Vec2{}) LayoutChanged();
    sizeDelta_ = sizeDelta_ + offset;
    SetAnchoredPosition({position.x + offset.x * pivot_.x, position.y + offset.y * pivot_.y});
}

// The right and top insets change sign because offsetMax counts outward from the upper-right
// anchor.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

// With anchors at 0 and 1 in a parent 800 wide, a size of 300 stores a delta of -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = parentRect();
    Vec2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) delta.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else delta.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    AdoptTransformMove();
    Vec2 oldMin = anchorMin_, oldMax = anchorMax_, oldSize = sizeDelta_;
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.f : 0.f;
    if (horizontal) {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        // The inset runs inward from the edge, hence the minus on the far side: inset 10, size 100
        // and pivot 0.5 give 60 from the left edge and -60 from the right.
        anchoredPosition_.x = far ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        anchoredPosition_.y = far ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    }
    // Layout groups repeat this call on each pass, so an unchanged placement must not outdate the
    // cached rectangles.
    if (anchorMin_ != oldMin || anchorMax_ != oldMax || sizeDelta_ != oldSize) LayoutChanged();
    Write(parentRect());
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    rect();  // brings parent_ up to date
    return parent_ ? parent_->rect() : Rect{};
}

// The pivot is the origin of the result. Anchors 0.25 and 0.75 in a parent 400 wide with a delta
// of 20 give width 220, and x is -110 for pivot 0.5.
Rect RectTransform::ComputeRect(const Rect& parent) const {
    float width = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float height = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * width, -pivot_.y * height, width, height};
}

Rect RectTransform::rect() const {
    Stamp now = CurrentStamp();
    // layoutChanges_ starts at 1, so the zero stamp of a new object does not match and the first
    // call computes. A stale call climbs through the parents, each of which caches its own
    // rectangle.
    if (rectStamp_ == now) return rect_;
    parent_ = parentRectTransform();
    rect_ = ComputeRect(parent_ ? parent_->rect() : Rect{});
    rectStamp_ = now;
    return rect_;
}

// Finds the point anchoredPosition is measured from, in the parent's space. Between separate
// anchors the pivot picks it: for a parent from -200 to 200, anchors 0 and 1 and pivot 0.25 give
// -100.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    Vec2 lo{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    Vec2 hi{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

// A difference from written_ means other code moved the Transform: 50 written and 65 found adds 15
// to the anchored position. This has to run before Write, which would otherwise put the object
// back.
void RectTransform::AdoptTransformMove() const {
    Vec3 local = transform().localPosition();
    if (local.x != written_.x || local.y != written_.y) {
        anchoredPosition_ = anchoredPosition_ + (local.xy() - written_);
        written_ = local.xy();
    }
}

void RectTransform::Write(const Rect& parent) const {
    Vec2 target = AnchorReference(parent) + anchoredPosition_;
    Vec3 local = transform().localPosition();
    if (local.x != target.x || local.y != target.y) transform().SetLocalPosition({target.x, target.y, local.z});
    written_ = target;
}

void RectTransform::RefreshWith(const Rect& parent) const {
    AdoptTransformMove();
    Write(parent);
}

Rect RectTransform::LayOut(const Rect& parentRect) const {
    RefreshWith(parentRect);
    Rect result = ComputeRect(parentRect);
    Stamp now = CurrentStamp();
    rect();  // brings parent_ up to date
    // The caller may pass a rectangle other than the parent's current one; caching a result from
    // that would make rect() return the wrong size.
    if (parent_ && parent_->rectStamp_ == now && parent_->rect_ == parentRect) {
        rect_ = result;
        rectStamp_ = now;
        // Refresh returns early on this stamp without visiting the parents, so it may be set only
        // when the parent's own position is already written.
        if (parent_->refreshStamp_ == now) refreshStamp_ = now;
    }
    return result;
}

void RectTransform::Refresh() const {
    // Written under the same layout: the Transform already holds it (moves of the Transform
    // itself are taken up lazily by AdoptTransformMove).
    Stamp now = CurrentStamp();
    if (refreshStamp_ == now) return;
    rect();
    RectTransform* parent = parent_;
    if (parent) parent->Refresh();
    RefreshWith(parent ? parent->rect() : Rect{});
    refreshStamp_ = CurrentStamp();
}

// A rect transform directly above supplies its cached matrices; under a plain Transform the whole
// chain up to the root is multiplied out. The inverse is built in the opposite order, since the
// parent's part must be undone first.
void RectTransform::UpdateMatrices() const {
    if (matricesAt_ == Transform::changes()) return;
    const Transform& t = transform();
    const Transform* above = t.parent();
    RectTransform* parent = above ? above->gameObject().GetComponent<RectTransform>() : nullptr;
    if (parent) {
        toWorld_ = parent->localToWorld() * LocalToParent(t);
        toLocal_ = ParentToLocal(t) * parent->worldToLocal();
    } else {
        toWorld_ = ChainToWorld(&t);
        toLocal_ = ChainToLocal(&t);
    }
    matricesAt_ = Transform::changes();
}

Matrix2D RectTransform::localToWorld() const {
    UpdateMatrices();
    return toWorld_;
}

Matrix2D RectTransform::worldToLocal() const {
    UpdateMatrices();
    return toLocal_;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    // Matrices are built from Transform positions, which may still hold the previous layout until
    // this call.
    Refresh();
    Rect r = rect();
    Matrix2D m = localToWorld();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y})};
}

Rect RectTransform::worldRect() const {
    auto corners = GetWorldCorners();
    Vec2 lo = corners[0], hi = corners[0];
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    Refresh();
    return worldToLocal().Apply(screenPoint);
}

// Testing in local space follows the object's rotation, where worldRect would also accept the
// empty corners of its bounding box.
bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    return rect().Contains(ScreenToLocal(screenPoint));
}

const InterfaceParts& RectTransform::parts() const {
    if (partsAt_ == World::structureChanges()) return parts_;
    partsAt_ = World::structureChanges();
    const auto& components = gameObject().components();
    const void* first = components.empty() ? nullptr : components.front().get();
    const void* last = components.empty() ? nullptr : components.back().get();
    // partsCount_ starts at the largest value, so this comparison fails the first time even for an
    // object without components.
    if (components.size() == partsCount_ && first == partsFirst_ && last == partsLast_) return parts_;
    parts_ = {};
    for (const auto& owned : components) {
        Component* component = owned.get();
        if (auto* graphic = dynamic_cast<Graphic*>(component)) parts_.graphics.push_back(graphic);
        if (auto* canvas = dynamic_cast<Canvas*>(component)) parts_.canvas = canvas;
        if (auto* group = dynamic_cast<CanvasGroup*>(component)) parts_.group = group;
        if (auto* mask = dynamic_cast<RectMask2D*>(component)) parts_.mask = mask;
        if (auto* layout = dynamic_cast<LayoutGroup*>(component)) parts_.layoutGroup = layout;
        if (auto* fitter = dynamic_cast<ContentSizeFitter*>(component)) parts_.fitter = fitter;
        if (auto* selectable = dynamic_cast<Selectable*>(component)) parts_.selectable = selectable;
        // The first size source in component order is kept, whereas in the single slots above a
        // later component replaces an earlier one.
        if (!parts_.sizeSource) parts_.sizeSource = dynamic_cast<PreferredSizeSource*>(component);
    }
    partsCount_ = components.size();
    partsFirst_ = first;
    partsLast_ = last;
    return parts_;
}

}  // namespace engine::ui
