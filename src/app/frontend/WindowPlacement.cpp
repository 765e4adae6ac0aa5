/*
 * Works out a window rectangle that fits a display's usable area, and keeps one on disk as a line
 * of four integers. Save and Load share the field order x, y, width, height, and Load applies the
 * same minimum size as Fit. Fit settles the size before the position, because the range of allowed
 * positions depends on the final size.
 */
#include "app/frontend/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"

namespace frontend {

namespace {
constexpr int kMinWidth = 90;
constexpr int kMinHeight = 160;
}  // namespace

WindowPlacement WindowPlacement::Fit(int wantedWidth, int wantedHeight, std::optional<engine::RectInt> rememberedAt,
                                     const engine::RectInt& usable, const Borders& borders) {
    WindowPlacement placed;
    // The room never drops below the minimum size, so on a tiny display the window may overhang
    // rather than shrink further.
    int roomWidth = std::max(kMinWidth, usable.width - borders.left - borders.right);
    int roomHeight = std::max(kMinHeight, usable.height - borders.top - borders.bottom);
    // Shrunk as a whole, so the window keeps its shape.
    double scale = std::min({1.0, static_cast<double>(roomWidth) / std::max(wantedWidth, 1),
                             static_cast<double>(roomHeight) / std::max(wantedHeight, 1)});
    // Wanting 540x960 in a usable height of 750 with a 30 pixel top border leaves 720, so the
    // scale is 0.75 and the result 405x720.
    placed.width = std::max(kMinWidth, static_cast<int>(std::floor(wantedWidth * scale)));
    placed.height = std::max(kMinHeight, static_cast<int>(std::floor(wantedHeight * scale)));

    int left = usable.x + borders.left;
    int top = usable.y + borders.top;
    int right = usable.x + usable.width - borders.right - placed.width;
    int bottom = usable.y + usable.height - borders.bottom - placed.height;
    if (rememberedAt) {
        // std::clamp needs its low bound at or below its high one; when the window is wider than
        // the room, right falls below left and the window is pinned to left.
        placed.x = std::clamp(rememberedAt->x, left, std::max(left, right));
        placed.y = std::clamp(rememberedAt->y, top, std::max(top, bottom));
    } else {
        placed.x = left + std::max(0, right - left) / 2;
        placed.y = top + std::max(0, bottom - top) / 2;
    }
    return placed;
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file, as on a first run, gives nothing without a warning.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    WindowPlacement placement;
    std::string extra;
    // The read of extra has to fail: a fifth field marks the line as bad.
    if (!(fields >> placement.x >> placement.y >> placement.width >> placement.height) || (fields >> extra) ||
        placement.width < kMinWidth || placement.height < kMinHeight || placement.width > 16384 ||
        placement.height > 16384) {
        engine::Log::Warning(fmt::format("window placement in {} is unreadable; opening at the default size",
                                         file.string()));
        return std::nullopt;
    }
    return placement;
}

bool WindowPlacement::Save(const WindowPlacement& placement, const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The line is written to a sibling file and renamed over the old one, so the old placement is
    // not truncated while the new one is being written.
    std::filesystem::path partial = file;
    partial += ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(partial, std::ios::trunc);
        out << placement.x << ' ' << placement.y << ' ' << placement.width << ' ' << placement.height << '\n';
        if (!out) {
            engine::Log::Warning(fmt::format("cannot remember the window placement in {}", file.string()));
            return false;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        engine::Log::Warning(fmt::format("cannot remember the window placement in {}: {}", file.string(),
                                         error.message()));
        return false;
    }
    return true;
}

}  // namespace frontend
