#pragma once
#include <optional>
#include <string>

// One native ad as the plug-in reports it; the field names are the JSON members.
struct NativeAdData {
    int id = 0;              // the plug-in's identifier, used in every later call about the ad
    std::string title;
    std::string advertiser;
    std::string body;
    std::string cta;         // call-to-action label
    double rating = 0;       // stars
    std::string icon;
    std::string img;

    // Nullopt when text is not a JSON object or "id" is missing or not a whole number; other
    // members may be absent or null.
    static std::optional<NativeAdData> FromJson(const std::string& text);
    std::string ToJson() const;
};
