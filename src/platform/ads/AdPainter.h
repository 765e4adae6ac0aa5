#pragma once
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Renderer;
}

namespace platform {

// A pixel rectangle, origin top-left (the renderer's).
struct PixelRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool Contains(engine::Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

// Flat boxes and a built-in 5x7 block font: the house ads need no art or font files, so they
// draw the same in the window and offscreen. Coordinates are screen pixels from the top-left,
// mapped onto the renderer's output size.
class AdPainter {
public:
    explicit AdPainter(engine::Renderer& renderer);

    void Fill(const PixelRect& rect, engine::Color color);
    void Frame(const PixelRect& rect, float thickness, engine::Color color);
    // Upper-case letters, digits and a little punctuation; other characters draw as blanks.
    // scale: pixels per font dot.
    void Text(std::string_view text, float x, float y, float scale, engine::Color color);
    void TextCentered(std::string_view text, const PixelRect& box, float scale, engine::Color color);
    static float TextWidth(std::string_view text, float scale);
    static float TextHeight(float scale) { return 7 * scale; }

    // Where the pointer went down this frame, screen pixels from the top-left; false when it did not.
    static bool PressedAt(engine::Vec2& where);

private:
    engine::Renderer& renderer_;
    float scaleX_ = 1;
    float scaleY_ = 1;
};

}  // namespace platform
