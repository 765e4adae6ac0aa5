#pragma once

struct _SDL_GameController;

namespace platform {

// The desktop's vibrator: rumble on the first connected game controller; with none, nothing.
class ControllerVibrator {
public:
    ControllerVibrator() = default;
    ~ControllerVibrator();
    ControllerVibrator(const ControllerVibrator&) = delete;
    ControllerVibrator& operator=(const ControllerVibrator&) = delete;

    // False when no controller could rumble.
    bool Vibrate(long milliseconds);

private:
    bool Open();

    _SDL_GameController* controller_ = nullptr;
    bool subsystemStarted_ = false;
};

}  // namespace platform
