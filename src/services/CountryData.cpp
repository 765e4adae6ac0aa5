/*
 * Reads the geolocation answer into plain strings and offers the country code in lower case.
 */
#include "services/CountryData.h"

#include <nlohmann/json.hpp>

std::string CountryData::CountryCode() const {
    std::string code = geoplugin_countryCode;
    // Only A to Z are changed, independent of the locale; other characters pass through as they
    // are.
    for (char& c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return code;
}

std::optional<CountryData> CountryData::FromJsonText(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // check below like an array or a number would.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto read = [&json](const char* name, std::string& field) {
        auto found = json.find(name);
        if (found != json.end() && found->is_string()) field = found->get<std::string>();
    };
    CountryData data;
    read("geoplugin_request", data.geoplugin_request);
    read("geoplugin_city", data.geoplugin_city);
    read("geoplugin_region", data.geoplugin_region);
    read("geoplugin_regionCode", data.geoplugin_regionCode);
    read("geoplugin_regionName", data.geoplugin_regionName);
    read("geoplugin_countryCode", data.geoplugin_countryCode);
    read("geoplugin_countryName", data.geoplugin_countryName);
    return data;
}
