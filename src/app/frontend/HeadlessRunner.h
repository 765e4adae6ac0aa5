#pragma once
#include <functional>
#include <string>

#include "engine/render/Screen.h"

namespace engine {
class World;
}

namespace frontend {

struct HeadlessOptions {
    float dt = 1.f / 60.f;            // fixed frame step, seconds
    double maxSeconds = 0;            // stop at this much simulated time; 0: no limit of its own
    int width = 540;                  // the screen the game sees, pixels
    int height = 960;
    engine::SafeAreaInsets safeArea;  // a simulated notch and home bar, pixels of that screen
    std::string screenshotPath;       // when set: render the frame at screenshotAt offscreen, write it as PNG
    double screenshotAt = 0;          // simulated seconds
    std::function<bool()> stop;       // asked after every frame; true ends the run
    // Each frame waits for the web requests sent before it, so every answer arrives in the frame
    // after its request and a run repeats frame for frame. Seconds one wait may last at most.
    double webWait = 30;
};

struct HeadlessResult {
    long long frames = 0;
    double seconds = 0;               // simulated time run
    bool screenshotWritten = false;
    int exitCode = 0;                 // 0, or 1 when a requested screenshot could not be written
};

// Runs a world with no window on a fixed step, as fast as it goes. Nothing is rasterized unless a
// screenshot is asked for; then SDL's software renderer draws that one frame. Without maxSeconds
// or stop, the run ends after the screenshot (or after one frame when there is none).
class HeadlessRunner {
public:
    static HeadlessResult Run(engine::World& world, const HeadlessOptions& options);
};

}  // namespace frontend
