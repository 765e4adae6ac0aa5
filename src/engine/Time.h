#pragma once

namespace engine {

// The clocks of the current world. Game time is scaled and can stand still; real time cannot.
struct TimeState {
    double time = 0;              // seconds of game time since the world began
    double unscaledTime = 0;      // seconds of real (frame) time since the world began
    float deltaTime = 0;          // this frame's game-time step
    float unscaledDeltaTime = 0;  // this frame's real step
    float timeScale = 1;          // game time per real time; 0 pauses the game
    float fixedDeltaTime = 0.02f; // physics step, seconds
    long long frameCount = 0;
    int targetFrameRate = -1;     // frame-rate cap for the window front end; -1 = none
};

class Time {
public:
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
