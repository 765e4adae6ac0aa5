#include "platform/ads/AttributionService.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace platform {

namespace {
std::shared_ptr<AttributionService>& InstalledAttributionService() {
    static std::shared_ptr<AttributionService> service;
    return service;
}
}  // namespace

AttributionService& AttributionService::Installed() {
    auto& service = InstalledAttributionService();
    if (!service) service = std::make_shared<HouseAttribution>();
    return *service;
}

void AttributionService::Install(std::shared_ptr<AttributionService> service) { InstalledAttributionService() = std::move(service); }

AttributionEnvironment ParseAttributionEnvironment(const std::string& text) {
    // The match is exact and case-sensitive, so "Production" selects the sandbox.
    return text == "production" ? AttributionEnvironment::Production : AttributionEnvironment::Sandbox;
}

AttributionLogLevel ParseAttributionLogLevel(const std::string& text) {
    if (text == "verbose") return AttributionLogLevel::Verbose;
    if (text == "debug") return AttributionLogLevel::Debug;
    if (text == "warn") return AttributionLogLevel::Warn;
    if (text == "error") return AttributionLogLevel::Error;
    if (text == "assert") return AttributionLogLevel::Assert;
    if (text == "suppress") return AttributionLogLevel::Suppress;
    return AttributionLogLevel::Info;
}

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

void HouseAttribution::Initialize(const AttributionConfig& config) {
    initialized = true;
    environment = config.environment;
    logLevel_ = config.logLevel;
    // Only whether a token was given is remembered, not the token itself.
    hasToken_ = !config.appToken.empty();
    if (!hasToken_) engine::Log::Debug("[HouseAttribution] no app token set: revenue is kept on this device only");
}

void HouseAttribution::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    // The oldest half goes before the vector would grow past the limit, so its storage stays put.
    if (revenues.size() >= kKeptRevenues) {
        // With 256 records kept, the oldest 128 go and the new one makes 129, so the next trim
        // comes only after another 127 have been added. Trimming by half avoids shifting the whole
        // list on every call.
        revenues.erase(revenues.begin(), revenues.begin() + static_cast<std::ptrdiff_t>(kKeptRevenues / 2));
    }
    revenues.push_back(revenue);
    // Relies on the enum running from Verbose to Suppress. Warn and above silence this line, but
    // the record has already been stored.
    if (logLevel_ <= AttributionLogLevel::Info) {
        engine::Log::Debug(fmt::format("[HouseAttribution] ad revenue {} {} from {} ({}, {})", revenue.revenue,
                                      revenue.currency, revenue.adRevenueNetwork, revenue.adRevenueUnit, revenue.source));
    }
}

}  // namespace platform
