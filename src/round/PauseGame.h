#pragma once
#include "engine/Sequence.h"
#include "round/Singleton.h"

namespace engine {
class GameObject;
}
class TextLabel;

// The 3-2-1-GO overlay after the in-run interstitial; it hands the run back when it ends.
// The player's own pause (the run's pause button) holds the game under the same overlay and
// comes back through the same countdown, without a new block.
class PauseGame : public Singleton<PauseGame> {
public:
    engine::GameObject* bg = nullptr;         // scene: the overlay
    TextLabel* txtCount = nullptr;            // scene: the countdown text
    engine::GameObject* resumeBtn = nullptr;  // scene: shown while the player holds the game

    void OnPauseGame();
    void HoldByPlayer();
    void ReleaseByPlayer();
    // The overlay is up: held, or counting down.
    bool IsPaused() const;

    void OnDisable() override;

private:
    engine::Sequence Countdown();
    engine::Sequence CountBackIn();
    engine::Sequence ThreeTwoOneGo();

    bool held_ = false;
    bool counting_ = false;
};
