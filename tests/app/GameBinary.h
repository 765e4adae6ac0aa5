#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The game binary the build made, and the lines of the files it writes.
inline std::string Game() { return std::string(TOFU_BINARY_DIR) + "/src/app/tofuhop"; }

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
