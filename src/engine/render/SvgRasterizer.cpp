/*
 * Parses SVG documents with librsvg, draws them with cairo into a premultiplied surface and
 * converts that to straight RGBA bytes. Both rasterizing entry points build an owning handle and
 * then share Render, which finds the document's size, checks the scale, draws and converts.
 * Reading just the size stops after the first of those steps. Failures return false and put their
 * text in the error string if the caller gave one. The image is not touched until drawing has
 * succeeded.
 */
#include "engine/render/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace engine {

namespace {

// The handle is a GObject, so it is released by dropping a reference, not with delete. unique_ptr
// skips the deleter for null, so a failed load needs no special case.
struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

void SetSvgError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes ownership of gerror: the message is copied before the error is freed, so the caller must
// not use the pointer afterwards.
std::string TakeMessage(GError* gerror) {
    std::string text = gerror && gerror->message ? gerror->message : "unknown error";
    if (gerror) g_error_free(gerror);
    return text;
}

// The document size in source units: explicit width/height, else the viewBox.
bool DocumentSize(RsvgHandle* handle, Vec2& size) {
    // Zero sizes are refused here as well, so such a document still gets its chance with the
    // viewBox below. On failure size is left as it was.
    double width = 0, height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0) {
        size = {static_cast<float>(width), static_cast<float>(height)};
        return true;
    }
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength lengthW, lengthH;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lengthW, &hasHeight, &lengthH, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        size = {static_cast<float>(viewBox.width), static_cast<float>(viewBox.height)};
        return true;
    }
    return false;
}

bool Render(RsvgHandle* handle, float scale, RgbaImage& image, Vec2* sizeOut, std::string* error) {
    Vec2 size;
    if (!DocumentSize(handle, size)) {
        SetSvgError(error, "the document has no size (width/height or viewBox)");
        return false;
    }
    // Written as a negation so that NaN fails too; scale <= 0 would let it through. The second
    // test stops infinity.
    if (!(scale > 0) || !std::isfinite(scale)) {
        SetSvgError(error, fmt::format("bad scale {}", scale));
        return false;
    }
    int width = SvgRasterizer::PixelSize(size.x, scale);
    int height = SvgRasterizer::PixelSize(size.y, scale);
    // Tested before the surface exists: at the limit, 8192 x 8192 pixels of 4 bytes already take
    // 256 MiB.
    if (width > 8192 || height > 8192) {
        SetSvgError(error, fmt::format("{}x{} pixels is too large", width, height));
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    // The viewport keeps the unrounded size, so the picture is not stretched to whole pixels: 10.5
    // units at scale 1 are drawn 10.5 wide on an 11 pixel surface.
    RsvgRectangle viewport{0, 0, size.x * static_cast<double>(scale), size.y * static_cast<double>(scale)};
    GError* gerror = nullptr;
    bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &gerror);
    cairo_destroy(cairo);
    if (!drawn) {
        SetSvgError(error, TakeMessage(gerror));
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo must finish pending drawing before its pixels are read directly. The data belongs to
    // the surface, which is therefore destroyed after the conversion.
    cairo_surface_flush(surface);
    SvgRasterizer::Unpremultiply(cairo_image_surface_get_data(surface), width, height,
                                 cairo_image_surface_get_stride(surface), image);
    cairo_surface_destroy(surface);
    if (sizeOut) *sizeOut = size;
    return true;
}

Handle Open(const std::string& path, std::string* error) {
    GError* gerror = nullptr;
    Handle handle(rsvg_handle_new_from_file(path.c_str(), &gerror));
    if (!handle) SetSvgError(error, TakeMessage(gerror));
    return handle;
}

}  // namespace

int SvgRasterizer::PixelSize(float size, float scale) {
    // A hair of tolerance so that 100 units at scale 0.5 stay 50 pixels despite float noise.
    // A document may claim any size: above 2^30 pixels (or not a number) it is just "too large".
    float pixels = std::ceil(size * scale - 1e-3f);
    // Must come before the cast, since converting an out-of-range float to int is undefined. The
    // negated test sends NaN this way too.
    if (!(pixels <= static_cast<float>(1 << 30))) return 1 << 30;
    // At least one pixel: 0.001 units at scale 0.5 round up to 0 after the tolerance, and an empty
    // surface could hold no picture.
    return std::max(1, static_cast<int>(pixels));
}

bool SvgRasterizer::ReadSize(const std::string& path, Vec2& size, std::string* error) {
    Handle handle = Open(path, error);
    if (!handle) return false;
    if (!DocumentSize(handle.get(), size)) {
        SetSvgError(error, "the document has no size (width/height or viewBox)");
        return false;
    }
    return true;
}

bool SvgRasterizer::RasterizeFile(const std::string& path, float scale, RgbaImage& image, Vec2* size,
                                  std::string* error) {
    Handle handle = Open(path, error);
    return handle && Render(handle.get(), scale, image, size, error);
}

bool SvgRasterizer::RasterizeText(std::string_view svg, float scale, RgbaImage& image, Vec2* size,
                                  std::string* error) {
    GError* gerror = nullptr;
    // The length is passed along, so the text needs no terminating zero.
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror));
    if (!handle) {
        SetSvgError(error, TakeMessage(gerror));
        return false;
    }
    return Render(handle.get(), scale, image, size, error);
}

void SvgRasterizer::Unpremultiply(const std::uint8_t* argb, int width, int height, int stride, RgbaImage& image) {
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = argb + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, out += 4) {
            std::uint32_t word;
            // Reading a whole native-endian word makes the shifts below right on either byte
            // order; memcpy asks nothing of the row's alignment.
            std::memcpy(&word, row + x * 4, 4);
            std::uint32_t a = word >> 24;
            std::uint32_t r = (word >> 16) & 0xff, g = (word >> 8) & 0xff, b = word & 0xff;
            // Without this case the divisions below would divide by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            if (a < 255) {
                // Adding a / 2 rounds to nearest: r 64 at alpha 128 gives (16320 + 64) / 128 =
                // 128. The cap holds a channel larger than its alpha, such as 130 at 128, to 255
                // instead of 259.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            out[0] = static_cast<std::uint8_t>(r);
            out[1] = static_cast<std::uint8_t>(g);
            out[2] = static_cast<std::uint8_t>(b);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

}  // namespace engine
