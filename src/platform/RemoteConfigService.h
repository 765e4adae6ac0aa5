#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/Pending.h"

namespace platform {

enum class FetchStatus { Success, Failure, Pending };

using RemoteConfigDefaults = std::vector<std::pair<std::string, std::string>>;

// The remote-configuration service: defaults, a fetch from the server, activation of what was
// fetched, and the values of every known key as text. Completions arrive on the main thread.
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // Registers the built-in values; a later default for the same key replaces the earlier one.
    virtual engine::Pending<bool> SetDefaults(const RemoteConfigDefaults& defaults) = 0;
    // Asks the server unless the last successful fetch is younger than minimumCacheAge seconds.
    // Completes with the outcome, which LastFetchStatus also reports from then on.
    virtual engine::Pending<FetchStatus> Fetch(double minimumCacheAge) = 0;
    // Pending while a fetch is on its way; Failure before the first fetch.
    virtual FetchStatus LastFetchStatus() const = 0;
    // Makes the last fetched values the active ones (kept for the next start); true when they changed.
    virtual engine::Pending<bool> Activate() = 0;
    // Every key with a default or an active value.
    virtual std::vector<std::string> Keys() const = 0;
    // The active value, else the default, else empty.
    virtual std::string GetValue(const std::string& key) const = 0;

    // The service the game uses; a desktop one over the services when none was installed.
    static RemoteConfigService& Installed();
    static void Install(std::shared_ptr<RemoteConfigService> service);
};

}  // namespace platform
