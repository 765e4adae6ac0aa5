#pragma once
#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
class UIParticles;
}

// The lose popup's looks: the run's score and the best of its mode, written when it opens; a new
// best celebrated (the score counts up, a burst, the celebration sound, a ribbon); the countdown
// ring only while the continue is offered, "Game over" once it is not; the run's score label
// hidden behind it.
class FailPopupView : public engine::Component {
public:
    engine::ui::Text* scoreTxt = nullptr;          // scene
    engine::ui::Text* bestTxt = nullptr;           // scene
    engine::GameObject* newBest = nullptr;         // scene: the new-best ribbon
    engine::ui::UIParticles* burst = nullptr;      // scene: behind the score on a new best
    engine::GameObject* continueGroup = nullptr;   // scene
    engine::GameObject* ring = nullptr;            // scene: the countdown ring and its track
    engine::GameObject* track = nullptr;
    engine::GameObject* title = nullptr;           // scene: "Game over"
    engine::GameObject* hud = nullptr;             // scene: the run's score and callouts
    float countUpTime = 1.2f;                      // seconds the new best takes to count up

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Sequence CountUp(int score);
};
