#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
}
class PauseGame;

// The pause button in the run's top bar: there while a run is going and the game is not paused.
class RunPauseButton : public engine::Component {
public:
    engine::GameObject* button = nullptr;  // scene
    PauseGame* pause = nullptr;            // scene

    void LateUpdate() override;
};
