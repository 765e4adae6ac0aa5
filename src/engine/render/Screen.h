#pragma once
#include <string>

#include "engine/render/RgbaImage.h"

namespace engine {

class Renderer;

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// What the safe-area simulation takes away from each edge, in screen pixels (a phone's notch:
// a top inset; its home bar: a bottom inset).
struct SafeAreaInsets {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;
};

// The screen the game sees: the play area (not the whole window), in pixels.
// The front end keeps it up to date; tests set it directly.
class Screen {
public:
    // The height the art is drawn for: sprites rasterize at height / ReferenceHeight.
    static constexpr float ReferenceHeight = 1920;

    static int width();
    static int height();
    // Output pixels per window point (2 on a high-density display).
    static float dpiScale();
    static float dpi();
    // Texture pixels per SVG unit for sprites: the play area's height over the reference height.
    static float pixelScale();
    static ScreenRect safeArea();
    static SafeAreaInsets safeAreaInsets();
    static ScreenOrientation orientation();

    static void SetSize(int width, int height);
    static void SetDpiScale(float scale);
    static void SetSafeAreaInsets(SafeAreaInsets insets);
    static void SetOrientation(ScreenOrientation orientation);
    // Back to 540x960 portrait, no insets.
    static void Reset();

    // The current frame as RGB PNG at path (through Graphics::Current()'s renderer); false, with a
    // log line, when nothing is rasterized or the file cannot be written.
    static bool CaptureScreenshot(const std::string& path);
    static bool Capture(Renderer& renderer, RgbaImage& image);
    // The image made factor times smaller, each pixel the average of a factor x factor block.
    static RgbaImage Shrink(const RgbaImage& image, int factor);
    // Writes image as PNG; withAlpha false drops the alpha channel (an opaque screen capture).
    static bool SavePng(const RgbaImage& image, const std::string& path, bool withAlpha = false);
};

}  // namespace engine
