/*
 * Passes vibration requests to one shared callback, reading the player's setting on every call so
 * a change applies at once.
 */
#include "round/Vibration.h"

#include "progress/DataManager.h"

namespace {
// A function-local static is built on first use, so it is ready however early SetVibrator is
// called.
Vibration::Vibrator& CurrentVibrator() {
    static Vibration::Vibrator vibrator;
    return vibrator;
}
}  // namespace

void Vibration::Vibrate(long milliseconds) {
    if (!DataManager::Instance().playerData.vibrations) return;
    if (CurrentVibrator()) CurrentVibrator()(milliseconds);
}

void Vibration::SetVibrator(Vibrator vibrator) { CurrentVibrator() = std::move(vibrator); }
