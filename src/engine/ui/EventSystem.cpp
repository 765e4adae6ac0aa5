/*
 * Polls mouse button 0 and turns it into handler calls on interface objects. Update lays out the
 * canvases first, then either notes the position for a hover test made on demand or runs Press,
 * Move and Release in that order, so a press and release seen in one frame still give a full
 * sequence. Press picks the objects that Move and Release later report to, and pointer_ carries
 * them from frame to frame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
// A disabled or inactive component does not count, so FindHandler climbs past it to a parent.
template <class Handler>
bool Handles(GameObject& object) {
    for (auto& component : object.components()) {
        if (dynamic_cast<Handler*>(component.get()) && component->isActiveAndEnabled()) return true;
    }
    return false;
}

// The hit object or its nearest parent with a live handler.
template <class Handler>
GameObject* FindHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (Handles<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Calls every live Handler on the object. A call may add or destroy components, so the list is
// first copied into refs and each one is checked again just before its turn.
template <class Handler, class Call>
void Send(GameObject* object, Call&& call) {
    if (!object) return;
    std::vector<Ref<Component>> components;
    for (auto& component : object->components()) components.emplace_back(component.get());
    for (auto& ref : components) {
        Component* component = ref.Get();
        if (!component || !component->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component)) call(*handler);
    }
}
}  // namespace

EventSystem* EventSystem::current() {
    World* world = World::CurrentOrNull();
    return world ? world->FindObjectOfType<EventSystem>() : nullptr;
}

Graphic* EventSystem::RaycastTop(Vec2 point) const {
    for (Canvas* canvas : Canvas::RootCanvasesTopFirst()) {
        if (Graphic* hit = canvas->Raycast(point)) return hit;
    }
    return nullptr;
}

// The raycast runs at most once per Update: its answer is kept in the mutable fields until an idle
// frame marks it stale.
bool EventSystem::IsPointerOverGameObject() const {
    if (hoverStale_) {
        overInterface_ = RaycastTop(hoverAt_) != nullptr;
        hoverStale_ = false;
    }
    return overInterface_ || captured_;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.Get() == object) return;
    Ref<GameObject> previous = selected_;
    // Stored before the calls, so a handler that asks sees the new selection. If OnDeselect
    // selects something else, the check below drops the outdated OnSelect.
    selected_.Reset(object);
    Send<SelectHandler>(previous.Get(), [](SelectHandler& h) { h.OnDeselect(); });
    if (selected_.Get() == object) Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Update() {
    Canvas::UpdateAllLayouts();
    Vec2 position = Input::mousePosition();
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    if (!pressed && !pressing_) {
        // Hover is worked out only when asked: most frames nobody does.
        hoverAt_ = position;
        hoverStale_ = true;
        // Cleared here rather than in Release, so the interface still counts as capturing during
        // the frame of the release.
        captured_ = false;
        return;
    }
    hoverStale_ = false;
    if (pressed) Press(position);
    if (pressing_) Move(position);
    if (released && pressing_) Release(position);
}

void EventSystem::OnDisable() { Cancel(); }

void EventSystem::Press(Vec2 position) {
    Graphic* hit = RaycastTop(position);
    GameObject* object = hit ? &hit->gameObject() : nullptr;
    // Move leaves both flags alone, so they hold even when the pointer leaves the graphic during
    // the press.
    overInterface_ = captured_ = object != nullptr;
    pointer_ = {};
    pointer_.position = pointer_.pressPosition = position;
    pointer_.eligibleForClick = true;
    pointer_.pointerCurrentRaycast.Reset(object);
    pressing_ = true;

    GameObject* press = FindHandler<PointerDownHandler>(object);
    // A click handler alone can take the press too. If a child has only a down handler and its
    // parent a click handler, the child takes the press and Release sends no click.
    if (!press) press = FindHandler<PointerClickHandler>(object);
    pointer_.pointerPress.Reset(press);
    pointer_.pointerDrag.Reset(FindHandler<DragHandler>(object));
    SetSelectedGameObject(FindHandler<SelectHandler>(object));
    Send<PointerDownHandler>(press, [this](PointerDownHandler& h) { h.OnPointerDown(pointer_); });
}

void EventSystem::Move(Vec2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    GameObject* drag = pointer_.pointerDrag.Get();
    // With a threshold of 10, a press at (0, 0) becomes a drag at (6, 8), whose distance is
    // exactly 10.
    if (drag && !pointer_.dragging && (position - pointer_.pressPosition).Length() >= dragThreshold) {
        pointer_.dragging = true;
        Send<DragHandler>(drag, [this](DragHandler& h) { h.OnBeginDrag(pointer_); });
        // A drag that another object takes cancels the press: no click.
        if (pointer_.pointerPress.Get() != drag) {
            Send<PointerUpHandler>(pointer_.pointerPress.Get(), [this](PointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            pointer_.pointerPress.Reset(nullptr);
        }
    }
    if (pointer_.dragging && pointer_.delta != Vec2{}) {
        Send<DragHandler>(pointer_.pointerDrag.Get(), [this](DragHandler& h) { h.OnDrag(pointer_); });
    }
}

void EventSystem::Release(Vec2 position) {
    Graphic* hit = RaycastTop(position);
    GameObject* object = hit ? &hit->gameObject() : nullptr;
    pointer_.pointerCurrentRaycast.Reset(object);
    GameObject* press = pointer_.pointerPress.Get();
    Send<PointerUpHandler>(press, [this](PointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // Searched from what lies under the pointer now, so releasing off the pressed object gives no
    // click. pointerPress is null if another object took the drag.
    GameObject* clickHandler = FindHandler<PointerClickHandler>(object);
    if (press && press == clickHandler && pointer_.eligibleForClick) {
        Send<PointerClickHandler>(press, [this](PointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (pointer_.dragging) {
        Send<DragHandler>(pointer_.pointerDrag.Get(), [this](DragHandler& h) { h.OnEndDrag(pointer_); });
    }
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset(nullptr);
    pointer_.pointerDrag.Reset(nullptr);
    pressing_ = false;
    overInterface_ = object != nullptr;
}

// Sends the up and end-drag calls that close a press in progress, but never a click.
void EventSystem::Cancel() {
    if (!pressing_) return;
    Send<PointerUpHandler>(pointer_.pointerPress.Get(), [this](PointerUpHandler& h) { h.OnPointerUp(pointer_); });
    if (pointer_.dragging) Send<DragHandler>(pointer_.pointerDrag.Get(), [this](DragHandler& h) { h.OnEndDrag(pointer_); });
    pointer_ = {};
    pressing_ = false;
    captured_ = false;
}

}  // namespace engine::ui
