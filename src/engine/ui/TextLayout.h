#pragma once
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine::ui {

// A piece of one line in one style, placed in pixels from the text block's top-left (y down).
struct TextSegment {
    std::string text;
    TextStyle style;
    int pixelSize = 0;
    float x = 0;
    float y = 0;  // top of the font's line box
    float width = 0;
    float height = 0;
};

struct TextLine {
    float top = 0;
    float width = 0;
    float height = 0;
    std::vector<TextSegment> segments;
};

struct TextLayoutSettings {
    std::string font;        // empty: the default font
    float pixelsPerUnit = 1; // canvas scale: sizes are canvas units, the layout is in pixels
    float maxWidth = 0;      // pixels; wrapping breaks lines longer than this
    bool wrap = true;
    float lineSpacing = 1;   // multiple of the tallest font's line height
};

// Lines of styled text broken at spaces (or inside a word too long for a line) and at newlines.
class TextLayout {
public:
    std::vector<TextLine> lines;
    float width = 0;   // the longest line, pixels
    float height = 0;  // top of the first line to the bottom of the last, pixels

    static TextLayout Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);
};

}  // namespace engine::ui
