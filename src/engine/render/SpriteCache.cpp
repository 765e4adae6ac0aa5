/*
 * Hands out shared sprites for SVG files and SVG text, and turns them into textures when a
 * renderer first needs them. Get and FromSvgText settle scale and options, look the sprite up
 * under a key built from them, and on a miss find out only the picture's size. The pixels come
 * later: TextureFor calls Rasterize, which tries the disk cache before the rasterizer, and keeps
 * the texture in the sprite itself. A picture that cannot be read becomes a placeholder sprite, so
 * Get does not return null.
 */
#include "engine/render/SpriteCache.h"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/TextureBudget.h"
#include "engine/ResourceLocator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/storage/Preferences.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr const char* DotSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
    "<defs><radialGradient id='g'><stop offset='0' stop-color='#fff' stop-opacity='1'/>"
    "<stop offset='0.6' stop-color='#fff' stop-opacity='0.85'/>"
    "<stop offset='1' stop-color='#fff' stop-opacity='0'/></radialGradient></defs>"
    "<circle cx='16' cy='16' r='16' fill='url(#g)'/></svg>";

// Scales a hundredth apart share one rasterization.
float RoundScale(float scale) { return std::max(0.01f, std::round(scale * 100.f) / 100.f); }

// Only a dot after the last slash counts: "cat.v2/idle" has no extension and gets ".svg" from
// PathOf, while "cat/idle.svg" is left alone.
bool HasExtension(const std::string& name) {
    auto slash = name.find_last_of('/');
    auto dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

SpriteCache& SpriteCache::Shared() {
    static SpriteCache cache;
    return cache;
}

SpriteCache::SpriteCache() {
    // Read once, when the cache is first used; an empty variable counts as unset.
    const char* fromEnvironment = std::getenv("TOFU_ASSETS");
    assetsRoot_ = fromEnvironment && *fromEnvironment ? fromEnvironment : (ResourceLocator::Root() / "assets").string();
}

std::string SpriteCache::PathOf(const std::string& name) const {
    std::string file = HasExtension(name) ? name : name + ".svg";
    if (!file.empty() && file.front() == '/') return file;
    return assetsRoot_ + "/" + file;
}

std::string SpriteCache::Key(const std::string& source, float scale, const SpriteOptions& options) const {
    return fmt::format("{}|{:.2f}|{}|{},{}", source, scale, options.pixelsPerUnit, options.pivot.x, options.pivot.y);
}

// Callers insert only after a failed lookup, so no sprite is replaced here and generation_ can
// stay as it is.
std::shared_ptr<const Sprite> SpriteCache::Insert(const std::string& key, std::shared_ptr<Sprite> sprite) {
    std::shared_ptr<const Sprite> shared = std::move(sprite);
    sprites_[key] = shared;
    return shared;
}

std::shared_ptr<const Sprite> SpriteCache::Get(const std::string& name, float scale, SpriteOptions options) {
    scale = RoundScale(scale > 0 ? scale : Screen::pixelScale());
    // Written as a negated comparison so that NaN is replaced too, not just zero and negative
    // values.
    if (!(options.pixelsPerUnit > 0)) options.pixelsPerUnit = 100;
    std::string path = PathOf(name);
    std::string key = Key(path, scale, options);
    if (auto found = sprites_.find(key); found != sprites_.end()) return found->second;

    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->pixelsPerUnit = options.pixelsPerUnit;
    sprite->pivot = options.pivot;
    sprite->scale = scale;
    // The file was measured before, at another scale or by ReadSizeAhead, so it is not opened
    // here. If it has vanished since, TextureFor finds out.
    if (auto known = sizes_.find(path); known != sizes_.end()) {
        sprite->path = path;
        sprite->sourceSize = known->second;
        return Insert(key, sprite);
    }
    std::string error;
    Vec2 size;
    if (SvgRasterizer::ReadSize(path, size, &error)) {
        sizes_[path] = size;
        sprite->path = path;
        sprite->sourceSize = size;
    } else {
        // The insert succeeds once per path, so asking for a bad file at several scales logs one
        // line. The path is not added to sizes_, so each new key tries the file again.
        if (reported_.insert(path).second) Log::Warning(fmt::format("sprite \"{}\" unusable ({}): {}", name, path, error));
        sprite->svg = PlaceholderSvg;
        sprite->placeholder = true;
        sprite->sourceSize = {100, 100};
    }
    return Insert(key, sprite);
}

std::shared_ptr<const Sprite> SpriteCache::FromSvgText(const std::string& key, const std::string& svg, float scale,
                                                       SpriteOptions options) {
    scale = RoundScale(scale > 0 ? scale : Screen::pixelScale());
    if (!(options.pixelsPerUnit > 0)) options.pixelsPerUnit = 100;
    std::string fullKey = Key("svg:" + key, scale, options);
    if (auto found = sprites_.find(fullKey); found != sprites_.end()) return found->second;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = key;
    sprite->svg = svg;
    sprite->pixelsPerUnit = options.pixelsPerUnit;
    sprite->pivot = options.pivot;
    sprite->scale = scale;
    RgbaImage unused;
    Vec2 size;
    std::string error;
    // Reading the size needs a parse; a tiny one-pixel-per-unit raster is the simplest way.
    if (SvgRasterizer::RasterizeText(svg, 0.01f, unused, &size, &error)) {
        sprite->sourceSize = size;
    } else {
        Log::Warning(fmt::format("shape \"{}\" unusable: {}", key, error));
        // sourceSize keeps its default of 100 by 100, which is the placeholder's own size.
        sprite->svg = PlaceholderSvg;
        sprite->placeholder = true;
    }
    return Insert(fullKey, sprite);
}

// Unlike in Get, a scale of 0 does not mean the screen's scale: rounding lifts it to 0.01.
std::shared_ptr<const Sprite> SpriteCache::AtScale(const std::shared_ptr<const Sprite>& sprite, float scale) {
    if (!sprite || sprite->fromTexture()) return sprite;
    scale = RoundScale(scale);
    if (std::abs(sprite->scale - scale) < 1e-4f) return sprite;
    SpriteOptions options{sprite->pixelsPerUnit, sprite->pivot};
    if (!sprite->path.empty()) return Get(sprite->path, scale, options);
    if (sprite->placeholder && !sprite->name.empty()) return Get(sprite->name, scale, options);
    return FromSvgText(sprite->name, sprite->svg, scale, options);
}

bool SpriteCache::SourceSize(const std::string& name, Vec2& size) {
    // The lookup leaves a sprite of scale 1 in the cache. For an unusable file, size is set to the
    // placeholder's 100 by 100 and the result is false.
    std::shared_ptr<const Sprite> sprite = Get(name, 1);
    size = sprite->sourceSize;
    return !sprite->placeholder;
}

void SpriteCache::ReadSizeAhead(const std::string& path) {
    if (sizes_.contains(path)) return;
    Vec2 size;
    if (SvgRasterizer::ReadSize(path, size)) sizes_[path] = size;
}

std::shared_ptr<const Sprite> SpriteCache::Dot(float scale) { return FromSvgText("dot", DotSvg, scale); }

// The pointer returned is owned by sprite.texture. A sprite holds one texture at a time, so an SVG
// sprite drawn by a second renderer has the first one's texture replaced.
const Texture* SpriteCache::TextureFor(const Sprite& sprite, Renderer& renderer) {
    if (!renderer.rasterizes()) return nullptr;
    if (sprite.texture && renderer.Owns(*sprite.texture)) return sprite.texture.get();
    if (sprite.fromTexture()) return nullptr;  // its texture belongs to another renderer
    // A refusal leaves the sprite untouched, so a later call can still make the texture.
    if (!TextureBudget::Allow()) return nullptr;

    RgbaImage image;
    std::string error;
    bool made = Rasterize(sprite, renderer, image, error);
    if (!made) {
        // The file changed or broke since its size was read: draw the placeholder instead.
        if (reported_.insert(sprite.path + "#raster").second) {
            Log::Warning(fmt::format("sprite \"{}\" cannot be drawn: {}", sprite.name, error));
        }
        // The placeholder is 100 units wide, so its scale is chosen to match the sprite's width in
        // pixels: a source 200 wide at scale 2 gives 200 / 100 * 2 = 4, about 400 pixels.
        made = SvgRasterizer::RasterizeText(PlaceholderSvg, sprite.sourceSize.x / 100.f * sprite.scale, image);
        if (!made) return nullptr;
        ++rasterizations_;
    }
    sprite.texture = renderer.CreateTexture(image.width, image.height, image.pixels.data());
    sprite.opaque = true;
    // Looks at every fourth byte, the alpha, and stops at the first one below 255.
    // SpriteRenderer::CoversView relies on the answer.
    for (std::size_t i = 3; i < image.pixels.size() && sprite.opaque; i += 4) sprite.opaque = image.pixels[i] == 255;
    return sprite.texture.get();
}

// Affects later rasterizing only; textures already made stay in their sprites.
void SpriteCache::SetDiskCache(std::filesystem::path folder, std::uintmax_t maxBytes) {
    disk_ = RasterDiskCache(std::move(folder), maxBytes);
    diskChosen_ = true;
}

// An explicit choice wins even when it is a disabled cache, which gives null instead of falling
// back to the default. The default is made on first need, so renderers that keep no art on disk
// never cause the data directory to be looked up.
RasterDiskCache* SpriteCache::DiskFor(const Renderer& renderer) {
    if (diskChosen_) return disk_.enabled() ? &disk_ : nullptr;
    if (!renderer.keepsArtOnDisk()) return nullptr;
    if (!defaultDiskMade_) {
        defaultDisk_ = RasterDiskCache(Preferences::DataDirectory() / "sprite-cache", kDefaultDiskBytes);
        defaultDiskMade_ = true;
    }
    return &defaultDisk_;
}

bool SpriteCache::Rasterize(const Sprite& sprite, Renderer& renderer, RgbaImage& image, std::string& error) {
    RasterDiskCache* disk = DiskFor(renderer);
    std::string text;
    if (disk) {
        // The key is the SVG's own text: an edited file is a new picture.
        if (sprite.path.empty()) {
            text = sprite.svg;
        } else {
            std::ifstream in(sprite.path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // An unreadable file leaves text empty. That skips the disk for both loading and storing,
        // and lets the rasterizer below report the error.
        if (!text.empty() && disk->Load(RasterDiskCache::Key(text, sprite.scale), image)) {
            ++diskReads_;
            return true;
        }
    }
    bool made = sprite.path.empty() ? SvgRasterizer::RasterizeText(sprite.svg, sprite.scale, image, nullptr, &error)
                                    : SvgRasterizer::RasterizeFile(sprite.path, sprite.scale, image, nullptr, &error);
    if (!made) return false;
    ++rasterizations_;
    if (disk && !text.empty()) disk->Store(RasterDiskCache::Key(text, sprite.scale), image);
    return true;
}

void SpriteCache::Trim() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // A count of 1 means the map holds the last reference. Erasing it also drops the sprite's
        // hold on its texture, while its entry in sizes_ stays, so asking again need not measure
        // the file.
        if (it->second.use_count() == 1) {
            it = sprites_.erase(it);
            ++generation_;
        } else {
            ++it;
        }
    }
}

// Sprites held elsewhere live on, but the next Get makes new ones. Sizes are read afresh and
// failures logged again; the disk cache and the counters are kept.
void SpriteCache::Clear() {
    ++generation_;
    sprites_.clear();
    sizes_.clear();
    reported_.clear();
}

}  // namespace engine
