#pragma once
#include <functional>

// Vibrates the device unless the player switched vibration off.
class Vibration {
public:
    using Vibrator = std::function<void(long milliseconds)>;

    static void Vibrate(long milliseconds);
    // The device's vibrator, given by the platform layer at start-up; while unset nothing vibrates.
    static void SetVibrator(Vibrator vibrator);
};
