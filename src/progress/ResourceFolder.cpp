/*
 * Collects the regular files directly inside one folder that carry the extension, then sorts them
 * because directory iteration has no fixed order.
 */
#include "progress/ResourceFolder.h"

#include <algorithm>
#include <system_error>

std::vector<ResourceFile> ListResourceFolder(const std::filesystem::path& directory, const std::string& extension) {
    std::vector<ResourceFile> files;
    std::error_code error;
    // A folder that cannot be opened sets error and yields an empty list.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != extension) continue;
        files.push_back({it->path().stem().string(), it->path()});
    }
    std::sort(files.begin(), files.end(), [](const ResourceFile& a, const ResourceFile& b) { return a.name < b.name; });
    return files;
}
