#pragma once
#include <filesystem>
#include <string>

// Where the art previews go, and where the art is.
inline std::string PreviewDirectory() {
    const std::string directory = std::string(TOFU_BINARY_DIR) + "/skeleton_previews";
    std::filesystem::create_directories(directory);
    return directory;
}

inline std::string AssetRoot() { return std::string(TOFU_SOURCE_DIR) + "/assets"; }
