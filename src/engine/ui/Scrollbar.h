#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value 0..1 shown as a handle sliding along a track (the handle's parent). Dragging the handle
// or pressing the track moves the value; scroll views drive it and follow it.
class Scrollbar : public Selectable, public DragHandler {
public:
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    int numberOfSteps = 0;  // 0: continuous; otherwise the value snaps to that many steps
    Signal<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to 0..1 (and to the steps); tells the listeners when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The handle's share of the track, 0..1.
    float size() const { return size_; }
    void SetSize(float size);

    void SetHandleRect(RectTransform* handle);
    RectTransform* handleRect() const { return handle_.Get(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    bool horizontal() const;
    bool reversed() const;
    float Snap(float value) const;
    void UpdateHandle();
    // The value that puts the handle's centre (plus the grab offset) at a screen point.
    float ValueAt(Vec2 screenPoint) const;

    float value_ = 0;
    float size_ = 0.2f;
    Ref<RectTransform> handle_;
    float grabOffset_ = 0;  // track units between the pointer and the handle's centre
};

}  // namespace engine::ui
