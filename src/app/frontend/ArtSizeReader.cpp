/*
 * Walks the assets folder in timed slices, keeping the directory iterator between calls so that
 * each Read goes on where the last one stopped.
 */
#include "app/frontend/ArtSizeReader.h"

#include <chrono>
#include <system_error>

#include "engine/render/SpriteCache.h"

namespace frontend {

bool ArtSizeReader::Read(double seconds) {
    if (done_) return false;
    engine::SpriteCache& sprites = engine::SpriteCache::Shared();
    std::error_code error;
    if (!started_) {
        started_ = true;
        next_ = std::filesystem::recursive_directory_iterator(
            sprites.assetsRoot(), std::filesystem::directory_options::skip_permission_denied, error);
        // A folder that cannot be opened counts as finished, so later calls return at once.
        if (error) {
            done_ = true;
            return false;
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // At least one entry a call, so the walk ends however short the calls.
    while (next_ != std::filesystem::recursive_directory_iterator()) {
        const std::filesystem::directory_entry& entry = *next_;
        if (entry.path().extension() == ".svg" && entry.is_regular_file(error)) {
            sprites.ReadSizeAhead(entry.path().string());
        }
        next_.increment(error);
        if (error) break;
        // The iterator has already moved on here. If that was the last entry, the answer is false
        // now and done_ is set by the next call.
        if (std::chrono::steady_clock::now() >= deadline) return next_ != std::filesystem::recursive_directory_iterator();
    }
    done_ = true;
    return false;
}

}  // namespace frontend
