#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A file of a resource folder, named by its file name without the extension.
struct ResourceFile {
    std::string name;             // "cat_1" for cat_1.svg
    std::filesystem::path path;
};

// The files of directory with the extension (".svg"), ordered by name; empty when the folder is missing.
std::vector<ResourceFile> ListResourceFolder(const std::filesystem::path& directory, const std::string& extension);
