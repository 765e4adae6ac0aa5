/*
 * Runs a world without a window up to a chosen moment, saves one picture of it and tells whether
 * the file was written.
 */
#pragma once
#include <filesystem>
#include <string>

#include "app/frontend/HeadlessRunner.h"
#include "engine/World.h"

// Renders the world `after` seconds from now at a window size into <build>/screens_shots/NAME.png.
inline bool CaptureScreen(engine::World& world, const std::string& name, int width, int height, float after) {
    std::filesystem::path dir = std::filesystem::path(TOFU_BINARY_DIR) / "screens_shots";
    std::filesystem::create_directories(dir);
    frontend::HeadlessOptions options;
    options.width = width;
    options.height = height;
    options.screenshotPath = (dir / (name + ".png")).string();
    // An absolute moment on the unscaled clock: at 12 seconds, an after of 0.6 gives 12.6, even if
    // the game's time is paused.
    options.screenshotAt = world.time().unscaledTime + after;
    return frontend::HeadlessRunner::Run(world, options).screenshotWritten;
}
