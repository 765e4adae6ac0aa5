/*
 * Opens a game controller on demand and keeps it for later rumbles. Vibrate calls Open each time,
 * so a controller unplugged in between is closed and another one looked for.
 */
#include "platform/ControllerVibrator.h"

#include <algorithm>

#include <SDL.h>

namespace platform {

ControllerVibrator::~ControllerVibrator() {
    // The controller is closed before its subsystem shuts down.
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerVibrator::Open() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        // Set after success alone, so a failed start is tried again and never shut down.
        subsystemStarted_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) && (controller_ = SDL_GameControllerOpen(i))) return true;
    }
    return false;
}

bool ControllerVibrator::Vibrate(long milliseconds) {
    if (milliseconds <= 0 || !Open()) return false;
    // Longer requests are capped: 5000 becomes 2000 ms.
    Uint32 duration = static_cast<Uint32>(std::min<long>(milliseconds, 2000));
    return SDL_GameControllerRumble(controller_, 0x7fff, 0xbfff, duration) == 0;
}

}  // namespace platform
