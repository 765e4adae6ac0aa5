#pragma once
#include "engine/Component.h"

namespace engine::ui {
class CanvasGroup;
}

// How a panel appears when shown. Hiding is always immediate.
enum class PanelAppear {
    None,  // at once
    Pop,   // grows from 0.85 to 1 with a little overshoot
    Fade,  // fades in over its canvas group
};

// Every screen and popup: shown by activating its object, hidden by deactivating it.
class BasePanel : public engine::Component {
public:
    PanelAppear appear = PanelAppear::None;  // scene
    float appearDuration = 0.25f;            // seconds of the pop or fade

    virtual void Show();
    virtual void Hide();
    // Show, then move in front of the siblings (drawn last, hit first).
    virtual void ForceShow();
    // Active in the hierarchy: itself and every parent.
    bool IsShowing() const;
    // Builds, while hidden, what the first Show would add to the panel, so its art can be made
    // ahead; it must not show anything, trace, play a sound or touch the record.
    virtual void BuildAhead() {}

protected:
    void PlayAppear();

private:
    // Traces a "panel" line when the panel opens or closes (not when shown again while open).
    void TraceShown(bool shown);

    bool tracedShown_ = false;
};
