#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

// Routes the primary pointer (engine Input) to the interface once a frame: press, drag, release,
// click. The topmost hit-testable graphic of the topmost canvas takes the pointer; a click needs
// the release over the same handler that took the press, with no drag in between.
// One per world is enough; it serves every root canvas.
class EventSystem : public Component {
public:
    float dragThreshold = 10;  // pixels the pointer moves before a press becomes a drag

    // The first active event system of the current world, or null.
    static EventSystem* current();

    void Update() override;
    void OnDisable() override;

    // The topmost graphic under a screen point over all root canvases.
    Graphic* RaycastTop(Vec2 screenPoint) const;
    // True while the pointer is over an interface element (the game ignores such taps).
    bool IsPointerOverGameObject() const;
    // True when the pointer pressed the interface this frame or is held after doing so.
    bool pointerCaptured() const { return captured_; }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    const PointerEventData& pointer() const { return pointer_; }

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Cancel();

    PointerEventData pointer_;
    Ref<GameObject> selected_;
    bool pressing_ = false;
    bool captured_ = false;
    mutable bool overInterface_ = false;
    mutable bool hoverStale_ = false;  // overInterface_ waits to be worked out at hoverAt_
    Vec2 hoverAt_;
};

}  // namespace engine::ui
