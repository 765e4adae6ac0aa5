#pragma once
#include "engine/ui/Button.h"

// A button with a notification dot: its first child.
class NotifiBtn : public engine::ui::Button {
public:
    engine::GameObject* notifiIcon = nullptr;  // taken from the first child when created

    void Awake() override;
    void SetNotifi(bool isActive);
    bool IsOnNotifiIcon() const;
};
