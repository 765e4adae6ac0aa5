/*
 * Loads a skeleton file on its first request and hands the same shared data to later callers. The
 * map key is the path from PathOf, so a name with and without its extension shares one entry.
 */
#include "engine/render/skeleton/SkeletonDataCache.h"

#include "engine/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/skeleton/SkeletonLog.h"

namespace engine {

SkeletonDataCache& SkeletonDataCache::Shared() {
    static SkeletonDataCache cache;
    return cache;
}

SkeletonDataCache::SkeletonDataCache() : assetsRoot_(SpriteCache::Shared().assetsRoot()) { RouteLogToEngine(); }

void SkeletonDataCache::RouteLogToEngine() {
    SkeletonLog::SetSink([](const std::string& line) { Log::Warning(line); });
}

// The cached paths contain the old root, so they are dropped. Holders of a shared pointer keep
// their data.
void SkeletonDataCache::SetAssetsRoot(std::string root) {
    assetsRoot_ = std::move(root);
    data_.clear();
}

// "cat" and "cat.json" both give root/cat.json; "/x/cat" gives "/x/cat.json" without the root.
std::string SkeletonDataCache::PathOf(const std::string& name) const {
    const bool hasExtension = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
    std::string file = hasExtension ? name : name + ".json";
    if (!file.empty() && file.front() == '/') return file;
    return assetsRoot_ + "/" + file;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::Get(const std::string& name) {
    std::string path = PathOf(name);
    if (auto found = data_.find(path); found != data_.end()) return found->second;
    // A failed load is kept too: the file is reported once, not once per block.
    auto data = SkeletonData::LoadFromFile(path);
    data_[path] = data;
    return data;
}

}  // namespace engine
