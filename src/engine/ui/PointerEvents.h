#pragma once
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The primary pointer as the event system routes it.
struct PointerEventData {
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the current press began
    Vec2 delta;          // movement since the previous frame
    bool dragging = false;
    bool eligibleForClick = false;  // cleared once the press turns into a drag elsewhere
    Ref<GameObject> pointerPress;   // the object whose handler took the press
    Ref<GameObject> pointerDrag;    // the object whose handler takes the drag
    Ref<GameObject> pointerCurrentRaycast;  // the object hit under the pointer now
};

// Handler interfaces, implemented by components. The event system sends each event to the
// nearest object (the hit object or one of its parents) with an enabled component that handles it,
// and to every such component on that object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A press and a release over the same object, without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Begins once the pointer has moved the drag threshold from where it was pressed.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
    virtual void OnDrag(PointerEventData& eventData) = 0;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Focus moves to what was pressed (input fields take keyboard text while selected).
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace engine::ui
