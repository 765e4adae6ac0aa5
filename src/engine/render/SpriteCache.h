#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/RasterDiskCache.h"
#include "engine/render/Sprite.h"

namespace engine {

class Renderer;

// Sprites by asset name, one per (file, scale, options), shared by everything that draws them.
// Names are paths under the assets root ("cat/idle" or "cat/idle.svg"); an absolute path is taken
// as it is. A missing or bad file logs one line and gives a magenta placeholder box.
class SpriteCache {
public:
    // The process's cache.
    static SpriteCache& Shared();

    // Default: $TOFU_ASSETS when set, else assets/ in the game's resource folder (ResourceLocator).
    void SetAssetsRoot(std::string root) {
        assetsRoot_ = std::move(root);
        ++generation_;
    }
    const std::string& assetsRoot() const { return assetsRoot_; }
    std::string PathOf(const std::string& name) const;

    // scale: texture pixels per source unit; 0 takes the screen's scale (Screen::pixelScale()).
    std::shared_ptr<const Sprite> Get(const std::string& name, float scale = 0, SpriteOptions options = {});
    // A shape drawn from SVG text, cached under key.
    std::shared_ptr<const Sprite> FromSvgText(const std::string& key, const std::string& svg, float scale = 0,
                                              SpriteOptions options = {});
    // The same picture at another scale (sprite itself when it is a texture cut or already there).
    std::shared_ptr<const Sprite> AtScale(const std::shared_ptr<const Sprite>& sprite, float scale);
    // The SVG's own size in source units; false when the file is missing or bad.
    bool SourceSize(const std::string& name, Vec2& size);
    // Reads the size of an SVG file (a path as PathOf gives it) ahead of its first use, which then
    // parses nothing; a bad file is left for that use to report.
    void ReadSizeAhead(const std::string& path);
    // A soft round dot, the particles' default.
    std::shared_ptr<const Sprite> Dot(float scale = 0);

    // The sprite's texture for this renderer, rasterized on first use; null when the renderer
    // rasterizes nothing or the picture cannot be made.
    const Texture* TextureFor(const Sprite& sprite, Renderer& renderer);

    // Rasterized art read back from and written to folder, at most maxBytes of it, for every
    // renderer. Without this, renderers that keep art on disk (the window's) use the data
    // directory's "sprite-cache" with kDefaultDiskBytes; an empty folder turns it off.
    static constexpr std::uintmax_t kDefaultDiskBytes = 64ull << 20;
    void SetDiskCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultDiskBytes);
    // How many pictures were read back from disk instead of rasterized.
    long long diskReads() const { return diskReads_; }

    // Forgets sprites nobody else holds any more.
    void Trim();
    void Clear();
    // Changes whenever a sprite may have left the cache or a name may now mean another file: a
    // sprite pointer kept from Get stays good while this holds.
    unsigned long long generation() const { return generation_; }
    std::size_t size() const { return sprites_.size(); }
    // How many times an SVG was rasterized, for tests and benchmarks.
    long long rasterizations() const { return rasterizations_; }

    static constexpr const char* PlaceholderSvg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
        "<rect x='4' y='4' width='92' height='92' rx='18' fill='#ff00ff' stroke='#ffffff' stroke-width='6'/>"
        "<path d='M30 30 L70 70 M70 30 L30 70' stroke='#ffffff' stroke-width='8' stroke-linecap='round'/></svg>";

private:
    SpriteCache();
    std::string Key(const std::string& source, float scale, const SpriteOptions& options) const;
    std::shared_ptr<const Sprite> Insert(const std::string& key, std::shared_ptr<Sprite> sprite);

    std::string assetsRoot_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::map<std::string, Vec2> sizes_;   // SVG sizes already read, by path; missing files not listed
    std::set<std::string> reported_;      // files whose failure is already in the log
    long long rasterizations_ = 0;
    unsigned long long generation_ = 1;

    // The picture's pixels, from disk when they are there, else rasterized (and kept on disk).
    bool Rasterize(const Sprite& sprite, Renderer& renderer, RgbaImage& image, std::string& error);
    RasterDiskCache* DiskFor(const Renderer& renderer);
    RasterDiskCache disk_;
    bool diskChosen_ = false;            // SetDiskCache was called
    RasterDiskCache defaultDisk_;
    bool defaultDiskMade_ = false;
    long long diskReads_ = 0;
};

}  // namespace engine
