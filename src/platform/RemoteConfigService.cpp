/*
 * Keeps the process-wide remote-configuration service in a static slot, which Install fills and
 * Installed fills with a desktop one when it finds it empty.
 */
#include "platform/RemoteConfigService.h"

#include "engine/storage/Preferences.h"
#include "platform/DesktopRemoteConfig.h"
#include "platform/Settings.h"

namespace platform {

namespace {
std::shared_ptr<RemoteConfigService>& RemoteConfigServiceSlot() {
    static std::shared_ptr<RemoteConfigService> service;
    return service;
}
}  // namespace

RemoteConfigService& RemoteConfigService::Installed() {
    auto& service = RemoteConfigServiceSlot();
    if (!service) {
        // The address is passed as a function, so it is worked out from the settings whenever the
        // service calls it, not fixed here.
        service = std::make_shared<DesktopRemoteConfig>(engine::Preferences::Shared(),
                                                        [] { return Settings::Shared().RemoteConfigUrl(); });
    }
    return *service;
}

void RemoteConfigService::Install(std::shared_ptr<RemoteConfigService> service) { RemoteConfigServiceSlot() = std::move(service); }

}  // namespace platform
