/*
 * Converts a native ad between JSON text and its struct, strict about the id but tolerant of the
 * other members.
 */
#include "ads/NativeAdData.h"

#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"

namespace {
// A missing or non-string member leaves out untouched, so the caller's default stands.
void ReadText(const nlohmann::json& object, const char* name, std::string& out) {
    auto found = object.find(name);
    if (found != object.end() && found->is_string()) out = found->get<std::string>();
}
}  // namespace

std::optional<NativeAdData> NativeAdData::FromJson(const std::string& text) {
    // With exceptions turned off, malformed text parses to a discarded value, which then fails the
    // is_object test.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto id = json.find("id");
    std::optional<int> value = id == json.end() ? std::nullopt : engine::JsonNumber::Integer<int>(*id);
    if (!value) return std::nullopt;
    NativeAdData data;
    data.id = *value;
    ReadText(json, "title", data.title);
    ReadText(json, "advertiser", data.advertiser);
    ReadText(json, "body", data.body);
    ReadText(json, "cta", data.cta);
    if (auto rating = json.find("rating"); rating != json.end()) {
        // A rating that is not a usable finite number keeps the default 0.
        data.rating = engine::JsonNumber::Finite(*rating).value_or(data.rating);
    }
    ReadText(json, "icon", data.icon);
    ReadText(json, "img", data.img);
    return data;
}

std::string NativeAdData::ToJson() const {
    // ordered_json writes the members in the order listed here instead of sorting them by name.
    nlohmann::ordered_json json = {{"id", id},   {"title", title}, {"advertiser", advertiser}, {"body", body},
                                   {"cta", cta}, {"rating", rating}, {"icon", icon},          {"img", img}};
    return json.dump();
}
