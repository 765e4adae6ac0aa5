#pragma once
#include <filesystem>
#include <string>

#include "app/frontend/HeadlessRunner.h"
#include "engine/World.h"

// A window size a screenshot test is run at; name goes into the test's name.
struct ShotSize {
    const char* name;
    int width, height;
};

// Runs world on from the current frame and writes the frame `after` seconds later as
// <build>/screens_shots/<file>.png at the given window size.
inline bool CaptureShot(engine::World& world, const std::string& file, int width, int height, float after) {
    std::filesystem::path dir = std::filesystem::path(TOFU_BINARY_DIR) / "screens_shots";
    std::filesystem::create_directories(dir);
    frontend::HeadlessOptions options;
    options.width = width;
    options.height = height;
    options.screenshotPath = (dir / (file + ".png")).string();
    options.screenshotAt = world.time().unscaledTime + after;
    return frontend::HeadlessRunner::Run(world, options).screenshotWritten;
}
