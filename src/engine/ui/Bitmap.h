#pragma once
#include <cstdint>
#include <vector>

namespace engine::ui {

// Straight-alpha RGBA pixels, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine::ui
