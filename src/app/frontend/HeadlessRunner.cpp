/*
 * Steps a world at a fixed dt until a time limit, a stop callback or a finished screenshot ends
 * the loop. The screen's size and insets are set before the first step, and the world's render
 * hook is replaced for the length of the run; the screenshot is taken inside that hook. A
 * screenshot that cannot be made or written shows in the log and the exit code, while the
 * simulation itself still runs.
 */
#include "app/frontend/HeadlessRunner.h"
#include "app/frontend/ScreenSync.h"

#include <fmt/format.h>
#include <memory>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"

namespace frontend {

HeadlessResult HeadlessRunner::Run(engine::World& world, const HeadlessOptions& options) {
    HeadlessResult result;
    float dt = options.dt > 0 ? options.dt : 1.f / 60.f;
    bool wantShot = !options.screenshotPath.empty();
    // A screenshot is drawn at twice the size and shrunk, so edges come out smooth even where the
    // software renderer samples rotated art without filtering.
    const int supersample = wantShot ? 2 : 1;
    engine::Screen::SetSize(options.width * supersample, options.height * supersample);
    engine::Screen::SetDpiScale(1);
    // The insets are given in pixels of the requested screen, so they grow with it: a top of 40
    // becomes 80 when the shot is drawn at twice the size.
    const float inset = static_cast<float>(supersample);
    engine::Screen::SetSafeAreaInsets({options.safeArea.top * inset, options.safeArea.bottom * inset,
                                       options.safeArea.left * inset, options.safeArea.right * inset});
    ScreenSync::ToInterface();

    std::unique_ptr<engine::Renderer> renderer;
    if (wantShot) {
        std::string error;
        renderer = engine::SdlRenderer::Offscreen(options.width * supersample, options.height * supersample, &error);
        if (!renderer) {
            engine::Log::Error(fmt::format("no offscreen renderer for the screenshot: {}", error));
            result.exitCode = 1;
            // With the wish dropped, the run goes on under the null renderer and logs no second
            // error at the end.
            wantShot = false;
        }
    }
    if (!renderer) renderer = std::make_unique<engine::NullRenderer>(options.width, options.height);
    engine::Graphics graphics(*renderer);

    bool shotDone = false;
    auto previousRender = std::move(world.onRender);
    world.onRender = [&] {
        // Only the screenshot frame is worth drawing; the others would be thrown away unseen.
        if (!wantShot || shotDone) {
            if (!renderer->rasterizes()) graphics.Render(world);
            return;
        }
        // The slack covers rounding in the summed steps: thirty steps of 1/60 s may add up to just
        // under 0.5 and would otherwise miss a shot due at 0.5 by one frame.
        if (world.time().unscaledTime + 1e-6 < options.screenshotAt) return;
        graphics.Render(world);
        shotDone = true;
        engine::RgbaImage frame;
        result.screenshotWritten = engine::Screen::Capture(*renderer, frame) &&
                                   engine::Screen::SavePng(engine::Screen::Shrink(frame, supersample),
                                                           options.screenshotPath);
        if (result.screenshotWritten) {
            engine::Log::Info(fmt::format("screenshot at {:.2f} s written to {}", world.time().unscaledTime,
                                          options.screenshotPath));
        } else {
            result.exitCode = 1;
        }
    };

    bool bounded = options.maxSeconds > 0 || static_cast<bool>(options.stop);
    while (true) {
        ScreenSync::ToInterface();  // picks up a safe-area simulation set since the last frame
        if (options.webWait > 0 && !engine::WebRequest::AwaitInFlight(options.webWait)) {
            engine::Log::Warning(fmt::format("headless: web requests still unanswered after {} s; going on",
                                             options.webWait));
        }
        world.Step(dt);
        ++result.frames;
        result.seconds = world.time().unscaledTime;
        if (options.maxSeconds > 0 && result.seconds + 1e-9 >= options.maxSeconds) break;
        if (options.stop && options.stop()) break;
        // Without a bound, the loop ends after one frame when no shot is wanted, else once the
        // shot has been tried, even if writing it failed.
        if (!bounded && (!wantShot || shotDone)) break;
    }
    if (wantShot && !shotDone) {
        engine::Log::Error(fmt::format("the run ended at {:.2f} s, before the screenshot time {:.2f} s", result.seconds,
                                       options.screenshotAt));
        result.exitCode = 1;
    }
    // The hook refers to this function's locals, so it has to be gone before they are.
    world.onRender = std::move(previousRender);
    return result;
}

}  // namespace frontend
