#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdInfo.h"
#include "platform/ads/AttributionService.h"
#include "services/NimboController.h"

// Every paid impression goes twice: to attribution as ad revenue, to analytics as "ad_impression".
class AdRevenueReporter {
public:
    static constexpr const char* Currency = "USD";

    static platform::AttributionAdRevenue AttributionRecord(const platform::AdInfo& info);
    // "ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency", in this order.
    static std::vector<NimboController::Parameter> ImpressionParameters(const platform::AdInfo& info);
    static void Report(const platform::AdInfo& info, platform::AttributionService& attribution, NimboController& nimbo);

    // The ad information of a native revenue message; nullopt when it is not a JSON object or
    // its revenue is not a number.
    static std::optional<platform::AdInfo> FromNativeJson(const std::string& json);
};
