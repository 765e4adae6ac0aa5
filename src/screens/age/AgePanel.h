#pragma once
#include "ui/BasePanel.h"

namespace engine {
class SkeletonGraphic;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The age gate: the player picks an age with plus and minus and confirms; the answer is kept
// under "Age" in the preferences, and the gate never shows again.
class AgePanel : public BasePanel {
public:
    engine::ui::Button* increaseBtn = nullptr;  // scene
    engine::ui::Button* decreaseBtn = nullptr;  // scene
    engine::ui::Button* confirmBtn = nullptr;   // scene
    engine::ui::Text* ageText = nullptr;        // scene
    engine::SkeletonGraphic* cat = nullptr;     // scene: walks in from the left
    int minAge = 9;
    int maxAge = 100;
    int age = 18;
    float walkSeconds = 2;                      // real seconds of the cat's walk in

    void Awake() override;
    void Start() override;
    void Show() override;
    void UpdateAgeText();
    void Confirm();

    static constexpr const char* kAgeKey = "Age";

private:
    void Step(int change);
    void WalkCatIn();
};
