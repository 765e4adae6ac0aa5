/*
 * Holds one set of screen values for the whole process, written by the setters and read by the
 * getters and safeArea, and turns drawn frames into images. CaptureScreenshot chains the image
 * half: it takes the current Graphics' renderer, has Capture read the last frame from it and
 * passes the result to SavePng. Shrink stands apart and works on any image in memory. Failures are
 * reported by a false result, and the two functions that take a path also log them.
 */
#include "engine/render/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// These defaults hold until a setter is called, and Reset brings them back.
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpiScale = 1;
    SafeAreaInsets insets;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// Built on the first call, so it is ready even for code that runs during static initialization.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpiScale() { return State().dpiScale; }
// Scale 1 means 96 dots per inch, so 1.5 gives 144.
float Screen::dpi() { return 96.f * State().dpiScale; }
// Follows the height alone; a wider screen of the same height keeps its scale.
float Screen::pixelScale() { return State().height / ReferenceHeight; }
SafeAreaInsets Screen::safeAreaInsets() { return State().insets; }
ScreenOrientation Screen::orientation() { return State().orientation; }

// Left and bottom are clamped first, and right and top get at most what remains, so the area never
// has a negative size. At width 540 with insets 300 and 400, right becomes 240 and the width 0.
// The second value returned is the bottom inset, so y is measured from the bottom edge.
ScreenRect Screen::safeArea() {
    const ScreenState& s = State();
    float w = static_cast<float>(s.width);
    float h = static_cast<float>(s.height);
    float left = std::clamp(s.insets.left, 0.f, w);
    float right = std::clamp(s.insets.right, 0.f, w - left);
    float bottom = std::clamp(s.insets.bottom, 0.f, h);
    float top = std::clamp(s.insets.top, 0.f, h - bottom);
    return {left, bottom, w - left - right, h - bottom - top};
}

// Neither side goes below 1, which keeps the ranges in safeArea valid.
void Screen::SetSize(int width, int height) {
    State().width = std::max(width, 1);
    State().height = std::max(height, 1);
}

// Zero, negative and NaN scales all fall back to 1.
void Screen::SetDpiScale(float scale) { State().dpiScale = scale > 0 ? scale : 1; }
void Screen::SetSafeAreaInsets(SafeAreaInsets insets) { State().insets = insets; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Screen::Reset() { State() = ScreenState{}; }

// A renderer that reports success with an empty picture still counts as a failure.
bool Screen::Capture(Renderer& renderer, RgbaImage& image) {
    return renderer.Capture(image.pixels, image.width, image.height) && !image.empty();
}

// Averages each factor by factor block into one pixel, channel by channel. Columns and rows that
// fill no whole block are dropped: 541 wide by 2 gives 270. A factor larger than a side gives an
// empty image.
RgbaImage Screen::Shrink(const RgbaImage& image, int factor) {
    if (factor <= 1 || image.empty()) return image;
    RgbaImage small;
    small.width = image.width / factor;
    small.height = image.height / factor;
    small.pixels.resize(static_cast<std::size_t>(small.width) * small.height * 4);
    const int area = factor * factor;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint8_t* pixel = image.at(x * factor + dx, y * factor + dy);
                    for (int c = 0; c < 4; ++c) sum[c] += pixel[c];
                }
            }
            std::uint8_t* out = &small.pixels[(static_cast<std::size_t>(y) * small.width + x) * 4];
            // Adding half the area rounds to nearest instead of down: a sum of 10 over 4 pixels
            // gives 3.
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
        }
    }
    return small;
}

bool Screen::CaptureScreenshot(const std::string& path) {
    Graphics* graphics = Graphics::Current();
    RgbaImage image;
    if (!graphics || !Capture(graphics->renderer(), image)) {
        Log::Warning(fmt::format("screenshot \"{}\" not taken: nothing is being drawn", path));
        return false;
    }
    return SavePng(image, path);
}

bool Screen::SavePng(const RgbaImage& image, const std::string& path, bool withAlpha) {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error(fmt::format("cannot write \"{}\": empty image", path));
        return false;
    }
    // The surface borrows the image's pixels without copying them, so image must outlive it. The
    // const_cast only meets SDL's signature. RGBA32 names the byte order R G B A on any machine.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                             image.width, image.height, 32, image.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
    if (!source) {
        Log::Error(fmt::format("cannot write \"{}\": {}", path, SDL_GetError()));
        return false;
    }
    // Converting to 24 bits leaves the alpha out of the file; the colours are not blended with
    // anything.
    SDL_Surface* output = withAlpha ? source : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0);
    bool written = output && IMG_SavePNG(output, path.c_str()) == 0;
    if (!written) Log::Error(fmt::format("cannot write \"{}\": {}", path, SDL_GetError()));
    // With alpha, output and source are the same surface, which must be freed only once.
    if (output && output != source) SDL_FreeSurface(output);
    SDL_FreeSurface(source);
    return written;
}

}  // namespace engine
