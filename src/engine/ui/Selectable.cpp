/*
 * Tracks whether a control is pressed and shows that through its graphic's tint and a draw scale.
 * Pointer events and disabling update the pressed flag, and ApplyLook derives the tint afresh from
 * the current state. LateUpdate repeats this, so changes to colours or to a parent group appear
 * without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Graphic* Selectable::targetGraphic() const {
    if (Graphic* graphic = targetGraphic_.Get()) return graphic;
    return GetComponent<Graphic>();
}

// Looks at this object and all its ancestors; one enabled group that is not interactable is enough
// to block it.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (Transform* t = &transform(); t; t = t->parent()) {
        // The remembered lookup answers the common case, an object without any group.
        if (!t->gameObject().GetComponent<CanvasGroup>()) continue;
        for (auto* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (group->enabled() && !group->interactable) return false;
        }
    }
    return true;
}

float Selectable::drawScale() const {
    bool scales = transition == Transition::Scale || transition == Transition::ColorTintAndScale;
    return scales && pressed_ && IsInteractable() ? pressedScale : 1.f;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control blocked during a press doesn't remain
    // pressed.
    pressed_ = false;
    ApplyLook();
}

void Selectable::LateUpdate() { ApplyLook(); }

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    bool tints = transition == Transition::ColorTint || transition == Transition::ColorTintAndScale;
    if (!tints) {
        graphic->tint = Color::White();
        return;
    }
    // Being blocked takes precedence over being pressed.
    if (!IsInteractable()) graphic->tint = colors.disabledColor;
    else if (pressed_) graphic->tint = colors.pressedColor;
    else graphic->tint = colors.normalColor;
}

}  // namespace engine::ui
