#include "app/frontend/WindowRunner.h"
#include "app/frontend/ArtSizeReader.h"
#include "app/frontend/ScenePreparation.h"
#include "app/frontend/ScreenSync.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Graphics.h"

namespace frontend {

int WindowRunner::Run(engine::World& world, const WindowRunOptions& options) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options.window, &error);
    if (!window) {
        engine::Log::Debug(fmt::format("window: {}", error));
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        return 2;
    }
    engine::Graphics graphics(window->renderer());
    ScenePreparation preparation(world, graphics);
    ArtSizeReader artSizes;
    bool artSizesRead = false;
    auto previousRender = std::move(world.onRender);
    world.onRender = [&] { preparation.Render(); };

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0;
    while (window->PollEvents(world)) {
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / frequency);
        last = now;
        ScreenSync::ToInterface();  // picks up a safe-area simulation set since the last frame
        world.Step(std::clamp(dt, 0.f, options.maxDeltaTime));
        elapsed += dt;
        // A new scene's first frame waits for its art, and the world with it: the wait is no game time.
        if (preparation.pending()) {
            bool open = true;
            while (preparation.pending() && (open = window->PollEvents(world))) preparation.Continue();
            if (!open) break;
            last = SDL_GetPerformanceCounter();
        }
        // Then every frame makes a few textures ahead, spare time or not: a frame a little longer
        // now spares a long one later.
        constexpr double kMakingSeconds = 0.003;
        if (artSizesRead && options.makeAhead) options.makeAhead(window->renderer(), kMakingSeconds);
        if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) break;
        if (options.stop && options.stop()) break;

        // The frame-rate cap: sleep away what is left of this frame's share of a second.
        int fps = world.time().targetFrameRate;
        if (fps > 0) {
            double frameSeconds = 1.0 / fps;
            double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            // Some of the time left goes to reading art sizes ahead, until they are all read.
            constexpr double kReadingSeconds = 0.002;
            if (!artSizesRead && frameSeconds - spent > 2 * kReadingSeconds) {
                artSizesRead = !artSizes.Read(kReadingSeconds);
                spent = (SDL_GetPerformanceCounter() - now) / frequency;
            }
            if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        }
    }
    world.onRender = std::move(previousRender);
    return 0;
}

}  // namespace frontend
