#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

enum class Transition {
    None,
    ColorTint,          // tints the target graphic
    Scale,              // shrinks the object (and its children) while pressed
    ColorTintAndScale,
};

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};   // multiplied while pressed
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // multiplied while not interactable
};

// Base of the controls that take presses: its look follows its state (normal, pressed, disabled).
// It is interactable only when its own flag and every canvas group above it allow it.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTintAndScale;
    ColorBlock colors;
    float pressedScale = 0.94f;  // drawn size while pressed (Scale transitions)

    // The graphic the colour transition tints; by default the graphic on the same object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_.Reset(graphic); }

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // Scale the canvas draws this object's subtree with (press feedback).
    float drawScale() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyLook();

private:
    Ref<Graphic> targetGraphic_;
    bool pressed_ = false;
};

}  // namespace engine::ui
