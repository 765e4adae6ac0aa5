#pragma once
#include "ui/BasePanel.h"

namespace engine {
class SkeletonGraphic;
}

// The first-run overlay with the tutorial hand; any press dismisses it.
class TutPanel : public BasePanel {
public:
    engine::SkeletonGraphic* anim = nullptr;  // the hand, looked up in the children when created

    void Awake() override;
    void Update() override;
    void Show() override;
};
