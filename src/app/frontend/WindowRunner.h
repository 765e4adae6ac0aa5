#pragma once
#include <functional>

#include "app/frontend/Window.h"

namespace engine {
class Renderer;
class World;
}

namespace frontend {

struct WindowRunOptions {
    WindowSettings window;
    float maxDeltaTime = 0.1f;  // a longer frame (a stall, a drag of the window) counts as this long
    double maxSeconds = 0;      // stop after this much real time; 0: run until the window closes
    std::function<bool()> stop; // asked after every frame; true ends the run (the game quitting)
    // Called after every frame once the art sizes are read: textures to make ahead, within about
    // seconds of texture making.
    std::function<void(engine::Renderer&, double seconds)> makeAhead;
};

// Plays a world in a window: events in, one World::Step per frame on the measured real time,
// drawn through Graphics, capped at Time::targetFrameRate (vsync on top).
class WindowRunner {
public:
    static constexpr const char* NoDisplayMessage = "no display available: run with --headless";

    // The exit code: 0 when the window was closed, 2 when there is no display (after printing
    // NoDisplayMessage on standard error).
    static int Run(engine::World& world, const WindowRunOptions& options = {});
};

}  // namespace frontend
