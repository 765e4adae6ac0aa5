#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

class Scrollbar;

enum class MovementType {
    Unrestricted,  // the content may leave the view
    Elastic,       // it may be pulled past the edges and springs back
    Clamped,       // it stops at the edges
};

// A view onto content larger than itself, scrolled by dragging, with inertia after a flick.
// The content is a child of the viewport (the scroll rect's own rectangle unless set), moved by
// its anchored position. Scroll bars follow the position and move it when they are dragged.
// Normalized positions run 0..1: left to right, bottom to top.
class ScrollRect : public Component, public DragHandler {
public:
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    Signal<Vec2> onValueChanged;   // the normalized position, when the content moved

    void SetContent(RectTransform* content) { content_.Reset(content); }
    RectTransform* content() const { return content_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }
    RectTransform& viewport() const;
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOn(Axis::Horizontal, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOn(Axis::Vertical, value); }

    // Content bounds in viewport space, widened to the view where the content is smaller.
    Rect ContentBounds();
    Rect ViewBounds() const;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetNormalizedPositionOn(Axis axis, float value);
    Vec2 CalculateOffset(Vec2 delta);
    void SetContentPosition(Vec2 position);
    void UpdateScrollbars();
    Vec2 PointerInView(Vec2 screen) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    int horizontalListener_ = 0;
    int verticalListener_ = 0;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    bool hasPrevious_ = false;
};

}  // namespace engine::ui
