// SVG art through librsvg and our rasterizing; the first byte picks a scale.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/SvgRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    float scale = 0.02f + (data[0] % 50) / 100.0f;  // small pictures: the fuzzer looks for crashes, not for art
    std::string_view svg(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::RgbaImage image;
    engine::Vec2 documentSize;
    std::string error;
    engine::SvgRasterizer::RasterizeText(svg, scale, image, &documentSize, &error);
    return 0;
}
