/*
 * Holds an on/off state and reflects it in two lists of objects. Nothing here draws the initial
 * state: the objects stay as the scene has them until a click or SetEnable.
 */
#include "ui/ToggleBtn.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

using namespace engine;

void ToggleBtn::Awake() {
    btn = GetComponent<ui::Button>();
    if (btn) btn->onClick.AddListener([this] { OnClick(); });
}

void ToggleBtn::SetIsEnable(bool enable) {
    isEnable = enable;
    onEnableChange.Invoke(enable);
}

void ToggleBtn::OnClick() {
    isEnable = !isEnable;
    onEnableChange.Invoke(isEnable);
    // Listeners run before this, and isEnable is read again, so a listener that changes the state
    // also decides what is shown.
    SetEnable(isEnable);
}

void ToggleBtn::SetEnable(bool enable) {
    isEnable = enable;
    for (GameObject* object : offs) {
        if (object) object->SetActive(!enable);
    }
    for (GameObject* object : ons) {
        if (object) object->SetActive(enable);
    }
}
