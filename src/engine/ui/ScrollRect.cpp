/*
 * Moves a content rectangle behind a view in response to drags, inertia, edge springs and scroll
 * bars. Drag events place the content directly, and LateUpdate does the rest once a frame: it
 * settles free content, measures the drag speed for a later flick, and reports movement. Every
 * edge decision rests on ContentBounds and ViewBounds, both in viewport space, and on
 * CalculateOffset, which compares them. Scroll bars are updated without notification, so content
 * moving a bar does not make the bar move the content in turn.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {

namespace {
// Picks a component by axis, 0 for x and otherwise y, so that one loop body can serve both
// directions.
float& On(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far elastic content follows a pull past the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.f : 1.f;
    // Approaches viewSize but never reaches it: a pull of 100 past the edge of a 500 wide view
    // gives (1 - 1/1.11) * 500, about 50.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring toward target (Unity's SmoothDamp without a speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side; stopping there prevents
    // oscillation.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}
}  // namespace

RectTransform& ScrollRect::viewport() const {
    if (RectTransform* view = viewport_.Get()) return *view;
    return RectTransform::Of(gameObject());
}

// The listener on the old bar is removed first, while its id is still held, or that bar would go
// on moving this content. Null just detaches.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    if (Scrollbar* old = horizontalScrollbar_.Get()) old->onValueChanged.RemoveListener(horizontalListener_);
    horizontalScrollbar_.Reset(scrollbar);
    if (scrollbar)
        horizontalListener_ = scrollbar->onValueChanged.AddListener([this](float v) { SetHorizontalNormalizedPosition(v); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    if (Scrollbar* old = verticalScrollbar_.Get()) old->onValueChanged.RemoveListener(verticalListener_);
    verticalScrollbar_.Reset(scrollbar);
    if (scrollbar)
        verticalListener_ = scrollbar->onValueChanged.AddListener([this](float v) { SetVerticalNormalizedPosition(v); });
}

Rect ScrollRect::ViewBounds() const { return viewport().rect(); }

// Takes the extremes of all four corners after conversion, so scaled or rotated content is still
// enclosed. Without content it returns the view, which leaves nothing to scroll.
Rect ScrollRect::ContentBounds() {
    RectTransform* content = content_.Get();
    if (!content) return ViewBounds();
    RectTransform& view = viewport();
    auto corners = content->GetWorldCorners();
    Vec2 lo = view.ScreenToLocal(corners[0]), hi = lo;
    for (Vec2 corner : corners) {
        Vec2 p = view.ScreenToLocal(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Rect bounds = Rect::MinMax(lo, hi);
    Rect viewBounds = ViewBounds();
    Vec2 pivot = content->pivot();
    // Content smaller than the view counts as filling it, placed by its pivot.
    if (bounds.width < viewBounds.width) {
        // The shift needs the old width, so it comes before the widening. Content 60 wide in a
        // view of 100 with pivot 0.5 moves 20 to the left and then counts as 100 wide.
        bounds.x -= (viewBounds.width - bounds.width) * pivot.x;
        bounds.width = viewBounds.width;
    }
    if (bounds.height < viewBounds.height) {
        bounds.y -= (viewBounds.height - bounds.height) * pivot.y;
        bounds.height = viewBounds.height;
    }
    return bounds;
}

// Returns the correction that would bring the content back to the edge if it were first moved by
// delta; zero means no gap. With a view of 0..100 and content of 0..300, a delta of +20 opens a
// gap on the low side and gives -20. The small tolerance ignores rounding noise.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    Rect bounds = ContentBounds();
    Rect view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        bool enabled = axis == 0 ? horizontal : vertical;
        if (!enabled) continue;
        float lo = On(bounds.min(), axis) + On(delta, axis);
        float hi = On(bounds.max(), axis) + On(delta, axis);
        if (lo > On(view.min(), axis) + 0.001f) On(offset, axis) = On(view.min(), axis) - lo;
        else if (hi < On(view.max(), axis) - 0.001f) On(offset, axis) = On(view.max(), axis) - hi;
    }
    return offset;
}

// An axis that is switched off keeps its present coordinate, whatever the caller asks for.
void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vec2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

Vec2 ScrollRect::normalizedPosition() {
    Rect bounds = ContentBounds();
    Rect view = ViewBounds();
    Vec2 result;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = On(bounds.size(), axis) - On(view.size(), axis);
        float gap = On(view.min(), axis) - On(bounds.min(), axis);
        // The part hidden below the view's low edge, as a share of all that is hidden: content 300
        // wide starting at -50 in a view of 0..100 gives 50 / 200 = 0.25. With nothing hidden the
        // division is avoided and the result is 0 or 1.
        On(result, axis) = hidden > 0.001f ? gap / hidden : (gap > 0.001f ? 1.f : 0.f);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPositionOn(Axis::Horizontal, position.x);
    SetNormalizedPositionOn(Axis::Vertical, position.y);
}

// The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 below the
// view's. It writes the position directly, so it also works on an axis closed to dragging, and
// values outside 0..1 are not clamped here. Listeners hear of the move in the next LateUpdate.
void ScrollRect::SetNormalizedPositionOn(Axis axisName, float value) {
    RectTransform* content = content_.Get();
    if (!content || std::isnan(value)) return;
    int axis = axisName == Axis::Horizontal ? 0 : 1;
    Rect bounds = ContentBounds();
    Rect view = ViewBounds();
    float hidden = On(bounds.size(), axis) - On(view.size(), axis);
    float wantedMin = On(view.min(), axis) - value * hidden;
    Vec2 position = content->anchoredPosition();
    float moved = On(position, axis) + wantedMin - On(bounds.min(), axis);
    if (std::abs(moved - On(position, axis)) < 0.01f) return;
    On(position, axis) = moved;
    content->SetAnchoredPosition(position);
    UpdateScrollbars();
}

Vec2 ScrollRect::PointerInView(Vec2 screen) const { return viewport().ScreenToLocal(screen); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!content_) return;
    // Layouts are brought up to date before the start positions are recorded, since the whole drag
    // is measured from them.
    Canvas::UpdateAllLayouts();
    dragging_ = true;
    velocity_ = {};
    pointerStart_ = PointerInView(eventData.position);
    contentStart_ = content_->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* content = content_.Get();
    if (!dragging_ || !content) return;
    Vec2 pointerDelta = PointerInView(eventData.position) - pointerStart_;
    // Measured from the start of the drag, not from the last event, so the content returns exactly
    // when the pointer does and edge corrections don't add up.
    Vec2 position = contentStart_ + pointerDelta;
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // Adding the offset puts the content on the edge. Elastic movement then gives back a damped
    // part of the pull: an offset of -100 in a 500 wide view ends about 50 past the edge.
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

// The velocity is kept, and LateUpdate lets the content coast on it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::unscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && On(offset, axis) != 0) {
                float speed = On(velocity_, axis);
                On(position, axis) = SmoothDamp(On(position, axis), On(position, axis) + On(offset, axis), speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                On(velocity_, axis) = speed;
            } else if (inertia) {
                float& speed = On(velocity_, axis);
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 is 135 after one second, however many frames that took.
                // Speeds under 1 are cut to zero so the movement ends.
                speed *= std::pow(decelerationRate, dt);
                if (std::abs(speed) < 1) speed = 0;
                On(position, axis) += speed * dt;
            } else {
                On(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 delta = position - content->anchoredPosition();
            position = position + CalculateOffset(delta);
        }
        SetContentPosition(position);
    }
    Vec2 position = content->anchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        Vec2 newVelocity = (position - previousPosition_) / dt;
        // Blends in the latest speed so one uneven frame doesn't decide the flick. A frame of 0.02
        // s counts for a fifth, and one of 0.1 s or more replaces the old value.
        velocity_ = Mathf::Lerp(velocity_, newVelocity, std::min(1.f, dt * 10));
    }
    if (!hasPrevious_ || position != previousPosition_) {
        UpdateScrollbars();
        // The first pass only sets up the bars, as there is no earlier position to have moved
        // from.
        if (hasPrevious_) onValueChanged.Invoke(normalizedPosition());
    }
    // Stores the position read before the listeners ran, so if one of them moves the content, the
    // next frame notices.
    previousPosition_ = position;
    hasPrevious_ = true;
}

void ScrollRect::UpdateScrollbars() {
    if (!content_) return;
    Rect bounds = ContentBounds();
    Rect view = ViewBounds();
    Vec2 normalized = normalizedPosition();
    if (Scrollbar* bar = horizontalScrollbar_.Get()) {
        bar->SetSize(bounds.width > 0 ? Mathf::Clamp01(view.width / bounds.width) : 1.f);
        bar->SetValueWithoutNotify(normalized.x);
    }
    if (Scrollbar* bar = verticalScrollbar_.Get()) {
        bar->SetSize(bounds.height > 0 ? Mathf::Clamp01(view.height / bounds.height) : 1.f);
        bar->SetValueWithoutNotify(normalized.y);
    }
}

}  // namespace engine::ui
