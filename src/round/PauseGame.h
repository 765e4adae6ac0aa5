#pragma once
#include "engine/Sequence.h"
#include "round/Singleton.h"

namespace engine {
class GameObject;
}
class TextLabel;

// The 3-2-1-GO overlay after the in-run interstitial; it hands the run back when it ends.
class PauseGame : public Singleton<PauseGame> {
public:
    engine::GameObject* bg = nullptr;  // scene: the overlay
    TextLabel* txtCount = nullptr;     // scene: the countdown text

    void OnPauseGame();

private:
    engine::Sequence Countdown();
};
