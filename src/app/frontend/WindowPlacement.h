#pragma once
#include <filesystem>
#include <optional>

#include "engine/render/Renderer.h"

namespace frontend {

// Where the window opens: inside the display's usable bounds (no part under a panel or off the
// screen), scaled down to fit, at the size and place it had when it last closed.
struct WindowPlacement {
    struct Borders {
        int top = 0, bottom = 0, left = 0, right = 0;  // the window decoration, pixels
    };

    int x = 0, y = 0;           // the top-left of the window's content, display pixels
    int width = 540, height = 960;

    // The placement for a wanted content size (the remembered one, or the default) on a display
    // whose usable area is usable; a remembered position is kept when it fits, moved in when not.
    static WindowPlacement Fit(int wantedWidth, int wantedHeight, std::optional<engine::RectInt> rememberedAt,
                               const engine::RectInt& usable, const Borders& borders);

    // "x y width height" in one line; nothing (with a log line) for a missing or bad file.
    static std::optional<WindowPlacement> Load(const std::filesystem::path& file);
    static bool Save(const WindowPlacement& placement, const std::filesystem::path& file);
};

}  // namespace frontend
