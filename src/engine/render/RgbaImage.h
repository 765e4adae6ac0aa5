#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory: width*height, 8 bits a channel, R G B A byte order, straight alpha, rows top first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace engine
