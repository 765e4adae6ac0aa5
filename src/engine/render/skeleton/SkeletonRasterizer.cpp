/*
 * Turns SVG parts into pixel images and paints posed skeletons or single SVGs onto cairo surfaces.
 * Drawing and rasterizing both go through Load, which renders a file once per pixel size and keeps
 * two copies: straight RGBA for textures and a cairo surface for painting. Recoloured surfaces are
 * built from that second copy on demand and kept in a map of their own. The two maps own their
 * surfaces, so pointers handed out stay good only until ClearCache or destruction.
 */
#include "engine/render/skeleton/SkeletonRasterizer.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include "engine/render/skeleton/SkeletonLog.h"

namespace engine {

namespace {

// Bigger than any screen needs; guards against a runaway transform asking for gigabytes.
constexpr int kMaxPixels = 4096;

// Clamping comes first so that an out-of-range colour cannot wrap in the narrowing cast. Halves
// round up: 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
}

// Cairo takes its coefficients as xx, yx, xy, yy, x0, y0, so this order means x' = a*x + c*y + tx
// and y' = b*x + d*y + ty.
cairo_matrix_t ToCairo(const Affine2D& m) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return matrix;
}

// Cairo's premultiplied native-endian ARGB to straight RGBA bytes.
void CopyToStraightRgba(cairo_surface_t* surface, RasterImage& image) {
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by stride, since cairo may pad them beyond width * 4 bytes.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = row[x];
            const unsigned alpha = pixel >> 24;
            std::uint8_t* out = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            // A fully transparent pixel keeps the zeros from assign; going on would divide by
            // zero.
            if (alpha == 0) continue;
            auto unpremultiply = [alpha](unsigned channel) {
                // Adding half of alpha rounds to the nearest value: channel 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. The cap covers a channel that exceeds its alpha.
                return static_cast<std::uint8_t>(std::min(255u, (channel * 255 + alpha / 2) / alpha));
            };
            out[0] = unpremultiply((pixel >> 16) & 0xff);
            out[1] = unpremultiply((pixel >> 8) & 0xff);
            out[2] = unpremultiply(pixel & 0xff);
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

}  // namespace

SkeletonRasterizer::SkeletonRasterizer(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

SkeletonRasterizer::~SkeletonRasterizer() { ClearCache(); }

// No surface is destroyed twice, because Tinted hands out the untinted surface without storing it
// in tinted_. The list of failed files is kept, so those files are still not retried afterwards.
void SkeletonRasterizer::ClearCache() {
    for (auto& [key, cached] : images_) cairo_surface_destroy(cached.surface);
    for (auto& [key, surface] : tinted_) cairo_surface_destroy(surface);
    images_.clear();
    tinted_.clear();
}

SkeletonRasterizer::Cached* SkeletonRasterizer::Load(const std::string& svgFile, int pixelWidth, int pixelHeight) {
    // Clamping before the key is built lets a 5000 pixel request share the 4096 pixel entry, and
    // turns a zero size into one pixel.
    pixelWidth = std::clamp(pixelWidth, 1, kMaxPixels);
    pixelHeight = std::clamp(pixelHeight, 1, kMaxPixels);
    Key key{svgFile, pixelWidth, pixelHeight};
    if (auto found = images_.find(key); found != images_.end()) return &found->second;
    // Failure is remembered by file, not by size: one failed attempt also rules out sizes that are
    // not cached yet.
    if (failed_.count(svgFile)) return nullptr;

    const std::string path = assetRoot_.empty() ? svgFile : assetRoot_ + "/" + svgFile;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        SkeletonLog::Write(fmt::format("SVG {} is unreadable: {}", path, error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        failed_.insert(svgFile);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context and the SVG handle are released before the result is looked at, so both outcomes
    // have only the surface left to deal with.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        SkeletonLog::Write(fmt::format("SVG {} cannot be drawn: {}", path, error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        failed_.insert(svgFile);
        return nullptr;
    }
    Cached cached;
    cached.surface = surface;
    cached.image.width = pixelWidth;
    cached.image.height = pixelHeight;
    CopyToStraightRgba(surface, cached.image);
    // The map owns the surface from here on. Map nodes do not move, so the returned address
    // survives later insertions.
    return &images_.emplace(std::move(key), std::move(cached)).first->second;
}

const RasterImage* SkeletonRasterizer::Rasterize(const std::string& svgFile, int pixelWidth, int pixelHeight) {
    Cached* cached = Load(svgFile, pixelWidth, pixelHeight);
    return cached ? &cached->image : nullptr;
}

const RasterImage* SkeletonRasterizer::RasterizeAttachment(const AttachmentData& attachment, float pixelsPerUnit) {
    return Rasterize(attachment.svg, static_cast<int>(std::ceil(attachment.width * pixelsPerUnit)),
                     static_cast<int>(std::ceil(attachment.height * pixelsPerUnit)));
}

cairo_surface_t* SkeletonRasterizer::Tinted(const Key& key, Cached& cached, Color color) {
    // Colours are told apart at 8 bits a channel, which limits how many tinted copies pile up:
    // 0.500 and 0.501 both become 128 and share one surface, made with the factors of whichever
    // came first.
    const std::uint32_t packed = (ToByte(color.r) << 24) | (ToByte(color.g) << 16) | (ToByte(color.b) << 8) | ToByte(color.a);
    if (packed == 0xffffffffu) return cached.surface;
    auto tintedKey = std::make_tuple(std::get<0>(key), std::get<1>(key), std::get<2>(key), packed);
    if (auto found = tinted_.find(tintedKey); found != tinted_.end()) return found->second;
    // Multiply every premultiplied channel, as a texture colour and alpha modulation would.
    const int width = cached.image.width;
    const int height = cached.image.height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(cached.surface);
    const unsigned char* source = cairo_image_surface_get_data(cached.surface);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int sourceStride = cairo_image_surface_get_stride(cached.surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    const float alpha = std::clamp(color.a, 0.f, 1.f);
    // The order is blue, green, red, alpha, matching the loop below, which starts at the lowest
    // byte of the ARGB word. Colours also carry the tint's alpha because the result is
    // premultiplied: opaque white under red at half alpha becomes 0x80800000.
    const float factors[4] = {std::clamp(color.b, 0.f, 1.f) * alpha, std::clamp(color.g, 0.f, 1.f) * alpha,
                              std::clamp(color.r, 0.f, 1.f) * alpha, alpha};
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(source + static_cast<size_t>(y) * sourceStride);
        auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<size_t>(y) * targetStride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t result = 0;
            for (int channel = 0; channel < 4; ++channel) {
                const unsigned value = (in[x] >> (channel * 8)) & 0xff;
                result |= static_cast<std::uint32_t>(std::lround(value * factors[channel])) << (channel * 8);
            }
            out[x] = result;
        }
    }
    // The pixels were written without cairo's knowledge, so it must be told before the surface is
    // used as a source.
    cairo_surface_mark_dirty(surface);
    tinted_.emplace(tintedKey, surface);
    return surface;
}

void SkeletonRasterizer::DrawSkeleton(cairo_t* cr, const Skeleton& skeleton, const Affine2D& skeletonToSurface) {
    // The root of the determinant is the geometric mean of the two axis scales: 2 by 8 gives 4.
    // The absolute value admits mirrored transforms, such as a flip from y up to y down.
    const float pixelsPerUnit = std::sqrt(std::fabs(skeletonToSurface.Determinant()));
    std::vector<DrawItem> items;
    skeleton.CollectDrawItems(items);
    for (const DrawItem& item : items) {
        const AttachmentData& attachment = *item.attachment;
        // The size is clamped just as Load does it, so that the key passed to Tinted names the
        // image Load returned.
        const int width = std::clamp(static_cast<int>(std::ceil(attachment.width * pixelsPerUnit)), 1, kMaxPixels);
        const int height = std::clamp(static_cast<int>(std::ceil(attachment.height * pixelsPerUnit)), 1, kMaxPixels);
        Cached* cached = Load(attachment.svg, width, height);
        if (!cached) continue;
        cairo_surface_t* surface = Tinted({attachment.svg, width, height}, *cached, item.color);
        // Pixel (px, py) of the image is (px/w, 1 - py/h) of the unit square.
        const Affine2D pixelToUnit{1.f / width, 0, 0, -1.f / height, 0, 1};
        // Read from right to left: image pixel to unit square, unit square to skeleton, skeleton
        // to surface.
        const Affine2D full = skeletonToSurface * item.world * pixelToUnit;
        // A part squashed to nothing has no invertible matrix. Cairo would put the context into an
        // error state, and the parts after it would not be drawn either.
        if (std::fabs(full.Determinant()) < 1e-9f) continue;
        cairo_save(cr);
        cairo_matrix_t matrix = ToCairo(full);
        cairo_transform(cr, &matrix);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void SkeletonRasterizer::DrawSvg(cairo_t* cr, const std::string& svgFile, float x, float y, float width, float height) {
    Cached* cached = Load(svgFile, static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    if (!cached) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The image size was rounded up to whole pixels, so this brings it back to the exact
    // rectangle: a width of 10.5 uses an 11 pixel image scaled by 10.5 / 11.
    cairo_scale(cr, width / cached->image.width, height / cached->image.height);
    cairo_set_source_surface(cr, cached->surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace engine
