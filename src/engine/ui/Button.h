#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

// Calls its listeners when it is pressed and released over it while interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code (bots, keyboard): the same rule as a pointer click.
    void Click();
};

}  // namespace engine::ui
