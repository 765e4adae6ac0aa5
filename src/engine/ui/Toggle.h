#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

class Graphic;

// An on/off switch: a click flips it; its graphic (a check mark) is shown while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state and tells the listeners when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ShowState();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

}  // namespace engine::ui
