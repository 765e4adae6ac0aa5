#pragma once
#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {
class GameObject;
}
class FillImage;

// The lose popup: one continue per run for a rewarded ad under a 5-second countdown; otherwise
// it records the scores, returns the tower and reloads the gameplay scene.
class FailPopup : public engine::Component {
public:
    // Scene.
    FillImage* cdTimeImg = nullptr;            // fill = remaining time / 5
    engine::GameObject* continueBtn = nullptr; // its parent is the continue group
    engine::GameObject* closeBtn = nullptr;    // its parent is the close group
    engine::GameObject* failTitle = nullptr;

    void Show();
    void Hide();
    bool IsShowing() const;

    void OnBtnContinueClicked();
    void OnBtnCloseClicked();

private:
    engine::Sequence CdTimeContinue();
    engine::Sequence DelayClosePopup();
    void FinishRun();
    static void SetShown(engine::GameObject* object, bool shown);
    static engine::GameObject* Group(engine::GameObject* button);
};
