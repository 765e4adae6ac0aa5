#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/render/RgbaImage.h"

namespace engine {

// SVG documents to straight-alpha RGBA pixels, with librsvg and cairo.
// The document's own size (its width/height, else its viewBox) is its size in source units;
// at scale s the image is ceil(size * s) pixels.
class SvgRasterizer {
public:
    // False, with *error set, when the file is missing or not a usable SVG.
    static bool ReadSize(const std::string& path, Vec2& size, std::string* error = nullptr);
    static bool RasterizeFile(const std::string& path, float scale, RgbaImage& image, Vec2* size = nullptr,
                              std::string* error = nullptr);
    static bool RasterizeText(std::string_view svg, float scale, RgbaImage& image, Vec2* size = nullptr,
                              std::string* error = nullptr);

    // Cairo's premultiplied native-endian ARGB32 words to straight RGBA bytes.
    static void Unpremultiply(const std::uint8_t* argb, int width, int height, int stride, RgbaImage& image);
    static int PixelSize(float size, float scale);
};

}  // namespace engine
