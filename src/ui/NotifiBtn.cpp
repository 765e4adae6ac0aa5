/*
 * Switches a child object on and off as a notification mark; without a child the calls do nothing
 * and the state reads false.
 */
#include "ui/NotifiBtn.h"

#include "engine/GameObject.h"

void NotifiBtn::Awake() {
    const auto& children = transform().children();
    notifiIcon = children.empty() ? nullptr : &children.front()->gameObject();
    if (notifiIcon) notifiIcon->SetActive(false);
}

void NotifiBtn::SetNotifi(bool isActive) {
    if (notifiIcon) notifiIcon->SetActive(isActive);
}

// False also while a parent of the dot is hidden, even if the dot itself is switched on.
bool NotifiBtn::IsOnNotifiIcon() const { return notifiIcon && notifiIcon->activeInHierarchy(); }
