/*
 * Maps a value to a handle's anchors on its track and maps pointer positions back to a value. Both
 * setters go through Snap and UpdateHandle, and only SetValue notifies. A press sets the grab
 * offset that ValueAt then uses for the whole drag.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine::ui {

bool Scrollbar::horizontal() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
}

bool Scrollbar::reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

// NaN becomes 0. Five steps have four intervals between them, so 0.6 becomes round(2.4) / 4 = 0.5.
// A single step would divide by zero and is treated as continuous.
float Scrollbar::Snap(float value) const {
    value = Mathf::Clamp01(std::isnan(value) ? 0.f : value);
    if (numberOfSteps > 1) value = std::round(value * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return value;
}

void Scrollbar::SetValueWithoutNotify(float value) {
    value_ = Snap(value);
    UpdateHandle();
}

void Scrollbar::SetValue(float value) {
    float before = value_;
    SetValueWithoutNotify(value);
    // Compares the snapped values, so dragging within one step stays silent.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
    size_ = Mathf::Clamp01(std::isnan(size) ? 0.f : size);
    UpdateHandle();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_.Reset(handle);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = handle_.Get();
    if (!handle) return;
    // The handle's low edge travels only the part of the track it doesn't cover: value 0.5 with
    // size 0.2 spans 0.4 to 0.6. Reversed, value 0 starts at 0.8.
    float start = value_ * (1 - size_);
    if (reversed()) start = 1 - start - size_;
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    if (horizontal()) {
        lo = {start, 0};
        hi = {start + size_, 1};
    } else {
        lo = {0, start};
        hi = {1, start + size_};
    }
    if (lo != handle->anchorMin() || hi != handle->anchorMax()) handle->SetAnchors(lo, hi);
}

float Scrollbar::ValueAt(Vec2 screenPoint) const {
    RectTransform* handle = handle_.Get();
    RectTransform* track = handle ? handle->parentRectTransform() : &RectTransform::Of(gameObject());
    Rect area = track->rect();
    Vec2 local = track->ScreenToLocal(screenPoint);
    float length = horizontal() ? area.width : area.height;
    float along = horizontal() ? local.x - area.x : local.y - area.y;
    float room = length * (1 - size_);
    // A handle that fills the track has nowhere to go, so the value stays.
    if (room <= 0) return value_;
    // On a 200 long track with size 0.2, a press at 100 gives (100 - 20) / 160 = 0.5. Results
    // beyond 0..1 are clamped later by Snap.
    float start = (along - grabOffset_ - length * size_ * 0.5f) / room;
    return reversed() ? 1 - start : start;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    grabOffset_ = 0;
    RectTransform* handle = handle_.Get();
    if (handle && handle->ContainsScreenPoint(eventData.position)) {
        // Keep the handle where it was grabbed instead of centring it on the pointer.
        Vec2 local = handle->ScreenToLocal(eventData.position);
        Rect r = handle->rect();
        grabOffset_ = horizontal() ? local.x - r.center().x : local.y - r.center().y;
        return;
    }
    SetValue(ValueAt(eventData.position));
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetValue(ValueAt(eventData.position));
}

void Scrollbar::OnEndDrag(PointerEventData&) {}

void Scrollbar::LateUpdate() {
    Selectable::LateUpdate();
    // Direction is a public field, so the handle is placed again each frame to follow changes to
    // it.
    UpdateHandle();
}

}  // namespace engine::ui
