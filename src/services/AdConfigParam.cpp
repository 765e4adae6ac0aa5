/*
 * Converts the ad pacing settings to and from JSON. Reading starts from the defaults and
 * overwrites the fields that are present; a single field of the wrong type rejects the whole
 * object, so a caller never gets a half-read configuration.
 */
#include "services/AdConfigParam.h"

#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"

namespace {

// A whole JSON number that fits an int (25; not 25.5 or "25").
bool ReadInt(const nlohmann::json& object, const char* name, int& out) {
    auto found = object.find(name);
    // An absent key counts as success and leaves the default in out; false is kept for a value
    // that is present but unusable.
    if (found == object.end()) return true;
    std::optional<int> value = engine::JsonNumber::Integer<int>(*found);
    if (value) out = *value;
    return value.has_value();
}

bool ReadBool(const nlohmann::json& object, const char* name, bool& out) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    // Strict on type: 1 or "true" is refused, not converted.
    if (!found->is_boolean()) return false;
    out = found->get<bool>();
    return true;
}

bool ReadFloat(const nlohmann::json& object, const char* name, float& out) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    std::optional<float> value = engine::JsonNumber::Float(*found);
    if (value) out = *value;
    return value.has_value();
}

}  // namespace

std::optional<AdConfigParam> AdConfigParam::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    AdConfigParam param;
    // The chain stops at the first bad field. {"interGap": 40} changes that one value, while
    // {"interGap": "40"} yields nullopt.
    bool ok = ReadInt(json, "interGap", param.interGap) && ReadInt(json, "appOpenGap", param.appOpenGap) &&
              ReadInt(json, "collapseGap", param.collapseGap) && ReadInt(json, "blockCount", param.blockCount) &&
              ReadBool(json, "showNative", param.showNative) && ReadBool(json, "showCollapse", param.showCollapse) &&
              ReadFloat(json, "baitRate", param.baitRate);
    if (!ok) return std::nullopt;
    return param;
}

std::string AdConfigParam::ToJson() const {
    // The ordered type writes the keys in the order listed here instead of sorting them by name.
    nlohmann::ordered_json json = {{"interGap", interGap},         {"appOpenGap", appOpenGap},
                                   {"collapseGap", collapseGap},   {"blockCount", blockCount},
                                   {"showNative", showNative},     {"showCollapse", showCollapse},
                                   {"baitRate", baitRate}};
    return json.dump();
}
