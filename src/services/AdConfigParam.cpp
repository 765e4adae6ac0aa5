#include "services/AdConfigParam.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace {

// A whole JSON number that fits an int (25; not 25.5 or "25").
bool ReadInt(const nlohmann::json& object, const char* name, int& out) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    if (found->is_number_unsigned()) {
        auto value = found->get<unsigned long long>();
        if (value > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(value);
        return true;
    }
    if (found->is_number_integer()) {
        auto value = found->get<long long>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(value);
        return true;
    }
    return false;
}

bool ReadBool(const nlohmann::json& object, const char* name, bool& out) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    if (!found->is_boolean()) return false;
    out = found->get<bool>();
    return true;
}

bool ReadFloat(const nlohmann::json& object, const char* name, float& out) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    if (!found->is_number()) return false;
    out = found->get<float>();
    return true;
}

}  // namespace

std::optional<AdConfigParam> AdConfigParam::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    AdConfigParam param;
    bool ok = ReadInt(json, "interGap", param.interGap) && ReadInt(json, "appOpenGap", param.appOpenGap) &&
              ReadInt(json, "collapseGap", param.collapseGap) && ReadInt(json, "blockCount", param.blockCount) &&
              ReadBool(json, "showNative", param.showNative) && ReadBool(json, "showCollapse", param.showCollapse) &&
              ReadFloat(json, "baitRate", param.baitRate);
    if (!ok) return std::nullopt;
    return param;
}

std::string AdConfigParam::ToJson() const {
    nlohmann::ordered_json json = {{"interGap", interGap},         {"appOpenGap", appOpenGap},
                                   {"collapseGap", collapseGap},   {"blockCount", blockCount},
                                   {"showNative", showNative},     {"showCollapse", showCollapse},
                                   {"baitRate", baitRate}};
    return json.dump();
}
