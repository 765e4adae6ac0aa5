#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Matrix2D.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class PreferredSizeSource;
class RectMask2D;
class Selectable;

enum class Axis { Horizontal, Vertical };
enum class Edge { Left, Right, Top, Bottom };

// The interface components found on one object, looked up once and kept until its component
// list changes.
struct InterfaceParts {
    std::vector<Graphic*> graphics;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    PreferredSizeSource* sizeSource = nullptr;
    Selectable* selectable = nullptr;
};

// The layout rectangle of an interface object, placed inside its parent's rectangle.
// The anchors are fractions of the parent rectangle; where they differ the object stretches.
// anchoredPosition is the pivot's offset from the anchor point; sizeDelta is the size beyond the
// anchors' span. Units are canvas units (the scaled reference resolution), y up.
//
// The object's Transform stays in step: its local position is the pivot's position in the parent's
// space, and its scale and rotation apply around the pivot. Moving the Transform (by code or by a
// tween) moves the anchored position by the same amount.
class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // The object's rect transform, added when it has none.
    static RectTransform& Of(GameObject& object);
    // A new object with a rect transform under parent (which may be null).
    static RectTransform& Create(std::string name, GameObject* parent);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);
    void SetSizeDelta(Vec2 value);

    // Offsets of the rectangle's corners from its anchors (lower-left and upper-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Anchors at the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Size along an axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);
    // Anchors the object to one parent edge, at inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in the object's own space (relative to the pivot), canvas units.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The parent's rectangle in the parent's space; zero when there is no parent rect transform.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space (screen pixels, origin bottom-left): bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // The bounding box of the world corners.
    Rect worldRect() const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // A screen point in this object's local space (canvas units relative to the pivot).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    // Local space to world space, from the Transform chain.
    Matrix2D localToWorld() const;
    // World space (screen pixels) to local space; an axis with zero scale maps to zero.
    Matrix2D worldToLocal() const;

    // Brings the Transform's local position in line with the layout (parents first).
    void Refresh() const;
    // The same for this object only, given its parent's rectangle.
    void RefreshWith(const Rect& parentRect) const;
    Rect ComputeRect(const Rect& parentRect) const;
    // RefreshWith then ComputeRect, for the canvas's layout pass; when parentRect is the parent's
    // current rectangle both results are remembered.
    Rect LayOut(const Rect& parentRect) const;

    const InterfaceParts& parts() const;

    // Moves whenever any rect transform's size-giving values (anchors, pivot, size) change, or one
    // is made or destroyed: cached rectangles compare it.
    static unsigned long long layoutChanges() { return layoutChanges_; }

private:
    // What cached rectangles and matrices were computed under.
    struct Stamp {
        unsigned long long layout = 0;
        unsigned long long hierarchy = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp CurrentStamp();
    static void LayoutChanged() { ++layoutChanges_; }

    Vec2 AnchorReference(const Rect& parentRect) const;
    void Write(const Rect& parentRect) const;
    void AdoptTransformMove() const;
    void UpdateMatrices() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 written_;  // the local position last written to the Transform

    // Caches: the rectangle and the parent rect transform (valid at rectStamp_), the layout written
    // into the Transform (valid at refreshStamp_), the world matrices (valid at matricesAt_, a
    // Transform::changes() value).
    mutable Rect rect_;
    mutable RectTransform* parent_ = nullptr;
    mutable Stamp rectStamp_;
    mutable Stamp refreshStamp_;
    mutable Matrix2D toWorld_;
    mutable Matrix2D toLocal_;
    mutable unsigned long long matricesAt_ = 0;
    static inline unsigned long long layoutChanges_ = 1;

    mutable InterfaceParts parts_;
    mutable unsigned long long partsAt_ = 0;  // World::structureChanges() when parts_ was checked
    mutable std::size_t partsCount_ = static_cast<std::size_t>(-1);
    mutable const void* partsFirst_ = nullptr;
    mutable const void* partsLast_ = nullptr;
};

}  // namespace engine::ui
