#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// The remotely configured pacing of ads. Its JSON form uses the field names as keys; an omitted
// field keeps its default.
struct AdConfigParam {
    int interGap = 25;          // seconds between the last full-screen ad and an interstitial
    int appOpenGap = 20;        // seconds between the last full-screen ad and an app-open ad
    int collapseGap = 20;       // seconds after a collapsible ad closed before the next
    int blockCount = 20;        // classic-run landings before the run pauses for an interstitial
    bool showNative = false;    // native ads are loaded and shown at all
    bool showCollapse = false;  // the collapsible ad may show
    float baitRate = 0;         // per-show increase of the chance of the collapsible ad's bait flag

    // Nullopt when json is not an object or a present field has the wrong type.
    static std::optional<AdConfigParam> FromJson(const nlohmann::json& json);
    std::string ToJson() const;
};
