#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/skeleton/SkeletonData.h"

namespace engine {

// Skeleton files by asset name ("skeletons/cat" or "skeletons/cat.json" under the assets root),
// loaded once and shared by every component that shows them. A bad or missing file logs one line
// and gives an empty skeleton, which draws nothing.
class SkeletonDataCache {
public:
    // The process's cache. Making it routes the skeleton runtime's log into the engine's log.
    static SkeletonDataCache& Shared();

    // Sends SkeletonLog lines to engine::Log as warnings.
    static void RouteLogToEngine();

    // Default: the sprite cache's assets root.
    void SetAssetsRoot(std::string root);
    const std::string& assetsRoot() const { return assetsRoot_; }
    std::string PathOf(const std::string& name) const;

    std::shared_ptr<const SkeletonData> Get(const std::string& name);
    void Clear() { data_.clear(); }
    std::size_t size() const { return data_.size(); }

private:
    SkeletonDataCache();

    std::string assetsRoot_;
    std::map<std::string, std::shared_ptr<const SkeletonData>> data_;  // by file path
};

}  // namespace engine
