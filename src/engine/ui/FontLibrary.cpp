/*
 * Finds, measures and renders text through SDL_ttf, keeping opened fonts in one process-wide
 * cache. Find leads to Open, which starts SDL_ttf on first need and reuses the font for the same
 * path, size and outline. Bold and italic styles are not part of that key: they travel in
 * FontFace::style and are set on the shared font before it measures or renders.
 */
#include "engine/ui/FontLibrary.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine::ui {

namespace {
using Key = std::tuple<std::string, int, int>;  // path, pixel size, outline

struct Library {
    bool initialised = false;
    bool failed = false;
    std::map<Key, TTF_Font*> fonts;
    std::set<std::string> reported;

    ~Library() { Close(); }
    // Fonts must be closed before TTF_Quit. failed and reported are kept, so a failed start is not
    // tried again and paths already logged stay quiet.
    void Close() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
        if (initialised) TTF_Quit();
        initialised = false;
    }
};

Library& library() {
    static Library lib;
    return lib;
}

// When no path exists the first is returned, so the error from opening it names a file. The list
// must not be empty.
std::string FirstExisting(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        if (std::filesystem::exists(path)) return path;
    }
    return *paths.begin();
}

bool Ready() {
    Library& lib = library();
    if (lib.initialised) return true;
    if (lib.failed) return false;
    if (TTF_Init() != 0) {
        lib.failed = true;
        Log::Error(fmt::format("Text: SDL_ttf could not start: {}", TTF_GetError()));
        return false;
    }
    lib.initialised = true;
    return true;
}

TTF_Font* Open(const std::string& path, int size, int outline) {
    if (!Ready()) return nullptr;
    Library& lib = library();
    Key key{path, size, outline};
    if (auto found = lib.fonts.find(key); found != lib.fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        // insert reports true only for a new path, so a missing font logs one error however many
        // sizes are asked for; the open itself is tried again on each call.
        if (lib.reported.insert(path).second)
            Log::Error(fmt::format("Text: cannot open font {}: {}", path, TTF_GetError()));
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    lib.fonts[key] = font;
    return font;
}
}  // namespace

const std::string& FontLibrary::defaultFontPath() {
    static const std::string path = FirstExisting({"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
                                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    return path;
}

const std::string& FontLibrary::defaultBoldFontPath() {
    static const std::string path = FirstExisting({"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    return path;
}

FontFace FontLibrary::Find(const std::string& path, int pixelSize, bool bold, bool italic, int outline) {
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 1024) pixelSize = 1024;
    // The default file named outright counts as default too, so its bold text also comes from the
    // bold file.
    bool useDefault = path.empty() || path == defaultFontPath();
    FontFace face;
    if (useDefault && bold) {
        face.font = Open(defaultBoldFontPath(), pixelSize, outline);
    } else {
        face.font = Open(useDefault ? defaultFontPath() : path, pixelSize, outline);
        // For other fonts SDL_ttf thickens the glyphs of the given file.
        if (bold) face.style |= TTF_STYLE_BOLD;
    }
    if (italic) face.style |= TTF_STYLE_ITALIC;
    return face;
}

FontMetrics FontLibrary::Metrics(const FontFace& face) {
    if (!face) return {};
    // SDL_ttf gives the descent as a negative number: -5 becomes 5 here.
    return {TTF_FontAscent(face.font), -TTF_FontDescent(face.font), TTF_FontLineSkip(face.font)};
}

int FontLibrary::MeasureWidth(const FontFace& face, const std::string& utf8) {
    if (!face || utf8.empty()) return 0;
    // Another face may have left its own style on this shared font, and style can change the
    // width.
    TTF_SetFontStyle(face.font, face.style);
    int width = 0, height = 0;
    if (TTF_SizeUTF8(face.font, utf8.c_str(), &width, &height) != 0) return 0;
    return width;
}

Bitmap FontLibrary::Render(const FontFace& face, const std::string& utf8) {
    Bitmap bitmap;
    if (!face || utf8.empty()) return bitmap;
    TTF_SetFontStyle(face.font, face.style);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face.font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return bitmap;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return bitmap;
    bitmap.width = rgba->w;
    bitmap.height = rgba->h;
    bitmap.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because the pitch may exceed the width times 4: a 10 pixel
        // row takes 40 bytes in the bitmap whatever the pitch.
        std::memcpy(bitmap.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

// FontFace values handed out earlier point at closed fonts afterwards and must not be used.
void FontLibrary::Shutdown() { library().Close(); }

}  // namespace engine::ui
