#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine::ui {
class Text;
}

// What a landing feels like: a "Perfect!" callout with the chain's count, bigger as the chain
// grows, and a light shake of the camera on a shaky landing.
class LandingFeedback : public engine::Component {
public:
    engine::GameObject* callout = nullptr;  // scene: shown for a moment on a perfect landing
    engine::ui::Text* word = nullptr;       // scene: "Perfect!"
    engine::ui::Text* count = nullptr;      // scene: "x5" from the second perfect landing on
    float showTime = 0.9f;                  // seconds on screen
    float growPerLanding = 0.04f;           // extra scale per landing of the chain, up to maxGrowth
    float maxGrowth = 0.4f;
    float shakeAmplitude = 0.07f;           // world units
    float shakeTime = 0.25f;

    // Installs the round's landing hook (the feedback of the current scene answers it).
    static void Install();
    void OnLanded(const std::string& quality, int combo);
    // The rocket lifts the cat through the callout's place: it makes way.
    void LateUpdate() override;

private:
    void Perfect(int combo);
    engine::Sequence HideLater();
    engine::SequenceHandle hide_;
};
