// The remote-configuration answer of GET /v1/config and every value in it, read as the game's keys are:
// "AdConfigParam" as the ad pacing record, whole numbers, flags and text lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"
#include "platform/DesktopRemoteConfig.h"
#include "services/AdConfigParam.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    auto entries = platform::DesktopRemoteConfig::ReadEntries(body);
    if (!entries) return 0;
    for (const auto& [key, text] : *entries) {
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (auto param = AdConfigParam::FromJson(value)) {
            std::string again = param->ToJson();
            auto reread = AdConfigParam::FromJson(nlohmann::json::parse(again));
            if (!reread || reread->ToJson() != again) __builtin_trap();
        }
        engine::JsonNumber::Integer<int>(value);
        engine::JsonNumber::Whole<long long>(value);
        engine::JsonNumber::Float(value);
    }
    return 0;
}
