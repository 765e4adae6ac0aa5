#pragma once
#include <string>

#include <SDL_ttf.h>

#include "engine/ui/Bitmap.h"

namespace engine::ui {

// One font at one pixel size and style, ready to measure and render.
struct FontFace {
    TTF_Font* font = nullptr;
    int style = TTF_STYLE_NORMAL;  // styles the font file does not have built in
    explicit operator bool() const { return font != nullptr; }
};

struct FontMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below it (positive)
    int lineSkip = 0;  // distance between baselines
};

// Opens fonts through SDL_ttf (which needs no video) and keeps them open per file, size and
// outline. The default font is the rounded Comfortaa; bold text uses its bold file.
class FontLibrary {
public:
    static const std::string& defaultFontPath();
    static const std::string& defaultBoldFontPath();

    // path empty: the default font. Null face when the font cannot be opened (logged once).
    static FontFace Find(const std::string& path, int pixelSize, bool bold, bool italic, int outline = 0);
    static FontMetrics Metrics(const FontFace& face);
    static int MeasureWidth(const FontFace& face, const std::string& utf8);
    // White glyphs on transparent pixels; empty for empty text.
    static Bitmap Render(const FontFace& face, const std::string& utf8);
    // Closes every font and SDL_ttf.
    static void Shutdown();
};

}  // namespace engine::ui
