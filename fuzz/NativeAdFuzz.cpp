// The native-ad plug-in's messages: an ad's content and a paid impression's revenue.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/AdRevenueReporter.h"
#include "ads/NativeAdData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Both parsers get the same whole text, so no byte is spent on choosing one.
    if (auto ad = NativeAdData::FromJson(text)) {
        if (!std::isfinite(ad->rating)) __builtin_trap();
        ad->ToJson();
    }
    if (auto info = AdRevenueReporter::FromNativeJson(text)) {
        // The finite test is needed beside the sign test: NaN compares false with everything, so
        // revenue < 0 alone would let it pass.
        if (!std::isfinite(info->revenue) || info->revenue < 0 || info->latencyMillis < 0) __builtin_trap();
        AdRevenueReporter::AttributionRecord(*info);
        AdRevenueReporter::ImpressionParameters(*info);
    }
    return 0;
}
