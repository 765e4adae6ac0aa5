#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Signal.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

// An on/off switch button: a click flips it, shows the objects of the new state and tells the
// listeners; SetEnable sets the state quietly.
class ToggleBtn : public engine::Component {
public:
    std::vector<engine::GameObject*> ons;   // scene: shown while on
    std::vector<engine::GameObject*> offs;  // scene: shown while off
    engine::ui::Button* btn = nullptr;      // its own button, taken when created
    bool isEnable = true;
    engine::ui::Signal<bool> onEnableChange;    // the new state, on a click or a set of IsEnable

    bool IsEnable() const { return isEnable; }
    // Stores the state and tells the listeners; the shown objects stay as they are.
    void SetIsEnable(bool enable);

    void Awake() override;
    void OnClick();
    // Stores the state and shows its objects, without telling anyone.
    void SetEnable(bool enable);
};
