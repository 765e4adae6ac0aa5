#include "ads/NativeAdData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace {
void ReadText(const nlohmann::json& object, const char* name, std::string& out) {
    auto found = object.find(name);
    if (found != object.end() && found->is_string()) out = found->get<std::string>();
}
}  // namespace

std::optional<NativeAdData> NativeAdData::FromJson(const std::string& text) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto id = json.find("id");
    if (id == json.end() || !id->is_number_integer()) return std::nullopt;
    auto value = id->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    NativeAdData data;
    data.id = static_cast<int>(value);
    ReadText(json, "title", data.title);
    ReadText(json, "advertiser", data.advertiser);
    ReadText(json, "body", data.body);
    ReadText(json, "cta", data.cta);
    if (auto rating = json.find("rating"); rating != json.end() && rating->is_number()) data.rating = rating->get<double>();
    ReadText(json, "icon", data.icon);
    ReadText(json, "img", data.img);
    return data;
}

std::string NativeAdData::ToJson() const {
    nlohmann::ordered_json json = {{"id", id},   {"title", title}, {"advertiser", advertiser}, {"body", body},
                                   {"cta", cta}, {"rating", rating}, {"icon", icon},          {"img", img}};
    return json.dump();
}
