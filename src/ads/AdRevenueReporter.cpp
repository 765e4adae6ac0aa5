/*
 * Maps one AdInfo onto the field names that attribution and analytics each expect, and sends both
 * from Report. FromNativeJson builds the same AdInfo out of a plug-in's JSON text, so native
 * impressions can take the same route as the others. No state is kept between calls.
 */
#include "ads/AdRevenueReporter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"

#include "platform/ads/AdMediationService.h"

platform::AttributionAdRevenue AdRevenueReporter::AttributionRecord(const platform::AdInfo& info) {
    platform::AttributionAdRevenue record;
    record.source = platform::AttributionService::MediationRevenueSource;
    record.revenue = info.revenue;
    // The label is a constant and nothing is converted, so info.revenue has to be in this currency
    // already.
    record.currency = Currency;
    record.adRevenueNetwork = info.networkName;
    record.adRevenueUnit = info.adUnitId;
    record.adRevenuePlacement = info.placement;
    return record;
}

std::vector<NimboController::Parameter> AdRevenueReporter::ImpressionParameters(const platform::AdInfo& info) {
    return {
        {"ad_platform", std::string(platform::AdMediationService::PlatformName)},
        {"ad_source", info.networkName},
        {"ad_unit_name", info.adUnitId},
        {"ad_format", info.adFormat},
        {"value", info.revenue},
        {"currency", std::string(Currency)},
    };
}

void AdRevenueReporter::Report(const platform::AdInfo& info, platform::AttributionService& attribution,
                               NimboController& nimbo) {
    attribution.TrackAdRevenue(AttributionRecord(info));
    nimbo.TrackEvent("ad_impression", ImpressionParameters(info));
}

namespace {
// Text members may come as text or, from a careless plug-in, as numbers; anything else is empty.
std::string Text(const nlohmann::json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) return "";
    if (found->is_string()) return found->get<std::string>();
    // A number becomes its JSON text, so a creativeId of 42 is kept as "42".
    if (found->is_number()) return found->dump();
    return "";
}
}  // namespace

std::optional<platform::AdInfo> AdRevenueReporter::FromNativeJson(const std::string& json) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    // Revenue must be a real amount: a negative or infinite one would be reported onwards as it came.
    auto found = parsed.find("revenue");
    std::optional<double> revenue = found == parsed.end() ? std::nullopt : engine::JsonNumber::Finite(*found);
    // Zero passes: an impression that earned nothing is still reported.
    if (!revenue || *revenue < 0) return std::nullopt;
    platform::AdInfo info;
    info.revenue = *revenue;
    info.adUnitId = Text(parsed, "adUnitId");
    info.adFormat = Text(parsed, "adFormat");
    info.networkName = Text(parsed, "networkName");
    info.networkPlacement = Text(parsed, "networkPlacement");
    info.placement = Text(parsed, "placement");
    info.creativeId = Text(parsed, "creativeId");
    info.revenuePrecision = Text(parsed, "revenuePrecision");
    info.waterfallInfo = Text(parsed, "waterfallInfo");
    info.dspName = Text(parsed, "dspName");
    // A latency that is no whole number of milliseconds within range stays unknown (0).
    if (auto latency = parsed.find("latencyMillis"); latency != parsed.end()) {
        // A latency of 250 is kept, while -5 is raised to 0 and so reads as unknown too. Unlike
        // bad revenue, a bad latency does not reject the message.
        info.latencyMillis = std::max(0LL, engine::JsonNumber::Whole<long long>(*latency).value_or(0));
    }
    return info;
}
