#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/RgbaImage.h"

namespace engine {

// Rasterized art kept on disk between sessions, so a picture drawn once is read back instead of
// rasterized again. One file per picture, named by a hash of the SVG's text and the pixel scale
// (a changed file or scale is a new name); the folder stays under its size bound by dropping
// the pictures used least recently.
class RasterDiskCache {
public:
    RasterDiskCache() = default;
    RasterDiskCache(std::filesystem::path folder, std::uintmax_t maxBytes);

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    std::uintmax_t maxBytes() const { return maxBytes_; }

    static std::string Key(std::string_view svgText, float scale);
    // False when there is no readable picture under key.
    bool Load(const std::string& key, RgbaImage& image) const;
    // Written whole or not at all; then the folder is brought back under its bound.
    bool Store(const std::string& key, const RgbaImage& image);
    std::uintmax_t SizeOnDisk() const;

private:
    std::filesystem::path PathOf(const std::string& key) const { return folder_ / (key + ".rgba"); }
    // Brings the folder back under its bound; returns the bytes left.
    std::uintmax_t Trim();

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_ = 0;
    // The pictures' bytes as last counted plus those stored since (over, when a picture is stored
    // again): the folder is only read again when that passes the bound.
    std::optional<std::uintmax_t> stored_;
};

}  // namespace engine
