/*
 * Holds the one analytics service in a function-local static, created on first use. Installed
 * fills an empty slot with the desktop service, so installing null brings that default back at the
 * next call.
 */
#include "platform/AnalyticsService.h"

#include <fmt/format.h>

#include "platform/DesktopAnalytics.h"
#include "platform/Settings.h"

namespace platform {

namespace {
std::shared_ptr<AnalyticsService>& AnalyticsServiceSlot() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}
}  // namespace

AnalyticsService& AnalyticsService::Installed() {
    auto& service = AnalyticsServiceSlot();
    // The address is passed as a function, so it is read at sending time, not now.
    if (!service) service = std::make_shared<DesktopAnalytics>([] { return Settings::Shared().AnalyticsUrl(); });
    return *service;
}

// References from an earlier Installed call do not keep the replaced service alive.
void AnalyticsService::Install(std::shared_ptr<AnalyticsService> service) { AnalyticsServiceSlot() = std::move(service); }

std::string ToText(const AnalyticsParameter& parameter) {
    return std::visit(
        [](auto& value) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                return value;
            } else {
                return fmt::format("{}", value);
            }
        },
        parameter.value);
}

}  // namespace platform
