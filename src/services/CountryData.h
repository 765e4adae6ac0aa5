#pragma once
#include <optional>
#include <string>

// The geolocation service's answer, as far as the game reads it.
struct CountryData {
    std::string geoplugin_request;
    std::string geoplugin_city;
    std::string geoplugin_region;
    std::string geoplugin_regionCode;
    std::string geoplugin_regionName;
    std::string geoplugin_countryCode;
    std::string geoplugin_countryName;

    // The country code in lower case ("vn" for "VN").
    std::string CountryCode() const;
    const std::string& CountryName() const { return geoplugin_countryName; }

    // The record of a JSON object; members missing or not strings stay empty. None when the
    // text is not a JSON object.
    static std::optional<CountryData> FromJsonText(const std::string& text);
};
