#pragma once
#include "engine/Component.h"
#include "engine/render/Screen.h"
#include "engine/ui/Rect.h"

namespace engine::ui {
class RectTransform;
}

// Keeps its rectangle's vertical anchors inside the device's safe area, raised above the bottom
// banner ad while one shows. Re-applied only when the area, the banner or the orientation changed.
class SafeArea : public engine::Component {
public:
    engine::ui::RectTransform* panel = nullptr;  // taken when enabled
    engine::ui::Rect lastSafeArea;
    engine::ui::Rect lastOffsetArea;
    engine::ScreenOrientation lastScreenOrientation = engine::ScreenOrientation::AutoRotation;
    float num = 6;  // the banner is a sixth of the screen width high

    void OnEnable() override;
    void Update() override;
    void Refresh();

    int applyCount() const { return applyCount_; }

private:
    int applyCount_ = 0;
};
