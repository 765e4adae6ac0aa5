/*
 * Turns key=value text into typed fields of a Settings object and derives service addresses, web
 * limits and season windows from them. Apply splits the text and hands it to Set, which finds the
 * key in a static table and runs the setter stored there to check and assign the value. Keys with
 * the remote-configuration prefix skip the table and go into a list of defaults. The attribution
 * token is the exception: its setter refuses, and LoadEnvironment fills it. The address and season
 * methods compute their results from the current fields at each call, so later changes take
 * effect.
 */
#include "platform/Settings.h"

#include <charconv>
#include <cstdlib>
#include <functional>

#include <fmt/format.h>

#include "engine/Log.h"

namespace platform {

namespace {

using Setter = std::function<bool(Settings&, const std::string& value, std::string& why)>;

// A setter assigns its field only after its checks pass. On refusal it returns false, puts the
// reason in why and leaves the old value standing.
struct Entry {
    const char* key;
    const char* description;
    Setter set;
};

// Accepts whatever it is given, the empty text included, so it has no reason to report. The member
// pointer lets one function serve all the text fields.
Setter Text(std::string Settings::*field) {
    return [field](Settings& s, const std::string& value, std::string&) {
        s.*field = value;
        return true;
    };
}

bool IsWebAddress(const std::string& value) {
    return value.starts_with("http://") || value.starts_with("https://");
}

// Empty (use the derived default) or an http(s) address; a trailing slash is dropped.
Setter Address(std::string Settings::*field) {
    return [field](Settings& s, const std::string& value, std::string& why) {
        if (!value.empty() && !IsWebAddress(value)) {
            why = "not an http:// or https:// address";
            return false;
        }
        std::string address = value;
        while (address.size() > 8 && address.back() == '/') address.pop_back();
        s.*field = address;
        return true;
    };
}

Setter Number(float Settings::*field, float low, float high) {
    return [field, low, high](Settings& s, const std::string& value, std::string& why) {
        float number = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character it cannot use, so the end must be compared as
        // well: "5s" would otherwise pass as 5. It also ignores the locale, so the decimal sign is
        // a point everywhere.
        if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
            why = "not a number";
            return false;
        }
        // Written as a negated "inside" test so that NaN, which from_chars can parse, is refused:
        // each comparison with it is false.
        if (!(number >= low && number <= high)) {
            why = fmt::format("outside {}..{}", low, high);
            return false;
        }
        s.*field = number;
        return true;
    };
}

Setter Whole(int Settings::*field, int low, int high) {
    return [field, low, high](Settings& s, const std::string& value, std::string& why) {
        int number = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // "1.5" stops at the point and is refused. A number too large for int sets error and gets
        // this same message, not the range one.
        if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
            why = "not a whole number";
            return false;
        }
        if (number < low || number > high) {
            why = fmt::format("outside {}..{}", low, high);
            return false;
        }
        s.*field = number;
        return true;
    };
}

Setter Flag(bool Settings::*field) {
    return [field](Settings& s, const std::string& value, std::string& why) {
        if (value == "true" || value == "1") {
            s.*field = true;
        } else if (value == "false" || value == "0") {
            s.*field = false;
        } else {
            why = "not true or false";
            return false;
        }
        return true;
    };
}

// The list is captured by value because the setter lives on in the table after this call ends.
// Matching is exact, so "Sandbox" is not "sandbox".
Setter Choice(std::string Settings::*field, std::vector<std::string> choices) {
    return [field, choices](Settings& s, const std::string& value, std::string& why) {
        for (auto& choice : choices) {
            if (value == choice) {
                s.*field = value;
                return true;
            }
        }
        why = "not one of";
        for (auto& choice : choices) why += " " + choice;
        return false;
    };
}

// Stores the text, not seconds, since turning a local time into seconds takes a clock; WindowEdge
// does that later. An empty value removes the override.
Setter LocalTime(std::string Settings::*field) {
    return [field](Settings& s, const std::string& value, std::string& why) {
        engine::DateTime parsed;
        if (!value.empty() && !engine::Clock::ParseDateTime(value, parsed)) {
            why = "not a local date-time like 2026-10-01T00:00:00";
            return false;
        }
        s.*field = value;
        return true;
    };
}

// Secrets never come from the command line, where every user of the machine can read them.
Setter Secret(const char* variable) {
    // Refuses without reading the value, so the reason it gives cannot contain it. The caller's
    // variable name must outlive the table, as only the pointer is kept.
    return [variable](Settings&, const std::string&, std::string& why) {
        why = fmt::format("is a secret: set it in the environment as {}", variable);
        return false;
    };
}

constexpr const char* kTokenVariable = "TOFUHOP_ATTRIBUTION_TOKEN";
constexpr const char* kDefaultPrefix = "remoteConfigDefault.";

// Built once, on the first call. Set looks a key up from the top and Keys lists the entries in
// this order, so a new setting needs one row here to be both settable and listed.
const std::vector<Entry>& Table() {
    using S = Settings;
    static const std::vector<Entry> table = {
        {"servicesBaseUrl", "base address of the online services; empty = offline", Address(&S::servicesBaseUrl)},
        {"probeUrl", "connectivity probe page (default: base + /probe)", Address(&S::probeUrl)},
        {"geolocationUrl", "geolocation answer (default: base + /json.gp)", Address(&S::geolocationUrl)},
        {"leaderboardUrl", "leaderboard list (default: base + /)", Address(&S::leaderboardUrl)},
        {"remoteConfigUrl", "remote-configuration table (default: base + /v1/config)", Address(&S::remoteConfigUrl)},
        {"analyticsUrl", "analytics ingestion (default: base + /v1/events)", Address(&S::analyticsUrl)},
        {"servicesConfigFile", "embedded services: operator's remote-config file", Text(&S::servicesConfigFile)},
        {"servicesDatabase", "embedded services: SQLite file", Text(&S::servicesDatabase)},
        {"servicesCountry", "embedded services: country code of the geolocation answer", Text(&S::servicesCountry)},
        {"webConnectTimeout", "seconds to reach a server (0.05..120)", Number(&S::webConnectTimeout, 0.05f, 120)},
        {"webTotalTimeout", "seconds for one whole web exchange (0.05..600)", Number(&S::webTotalTimeout, 0.05f, 600)},
        {"webMaxResponseBytes", "longest web answer accepted, bytes", Whole(&S::webMaxResponseBytes, 1, 64 << 20)},
        {"storeLinkPrefix", "store link before the package identifier", Text(&S::storeLinkPrefix)},
        {"packageIdentifier", "the app's store identifier", Text(&S::packageIdentifier)},
        {"appOpenIdAndroid", "app-open ad unit", Text(&S::appOpenIdAndroid)},
        {"bannerIdAndroid", "banner ad unit", Text(&S::bannerIdAndroid)},
        {"interstitialIdAndroid", "interstitial ad unit", Text(&S::interstitialIdAndroid)},
        {"rewardedIdAndroid", "rewarded ad unit", Text(&S::rewardedIdAndroid)},
        {"nativeIdAndroid", "native ad unit", Text(&S::nativeIdAndroid)},
        {"appOpenIdIOS", "app-open ad unit, other platform", Text(&S::appOpenIdIOS)},
        {"bannerIdIOS", "banner ad unit, other platform", Text(&S::bannerIdIOS)},
        {"interstitialIdIOS", "interstitial ad unit, other platform", Text(&S::interstitialIdIOS)},
        {"rewardedIdIOS", "rewarded ad unit, other platform", Text(&S::rewardedIdIOS)},
        {"nativeIdIOS", "native ad unit, other platform", Text(&S::nativeIdIOS)},
        {"isTestAds", "use the test ad units (true/false)", Flag(&S::isTestAds)},
        {"houseAdsFillRate", "house ads: chance a load finds an ad (0..1)", Number(&S::houseAdsFillRate, 0, 1)},
        {"houseAdsLatency", "house ads: seconds a load takes", Number(&S::houseAdsLatency, 0, 60)},
        {"houseAdsDisplayFailureRate", "house ads: chance a show fails (0..1)",
         Number(&S::houseAdsDisplayFailureRate, 0, 1)},
        {"houseAdsInitializeDelay", "house ads: seconds until initialised", Number(&S::houseAdsInitializeDelay, 0, 60)},
        {"houseAdsWatchTime", "house ads: seconds before a rewarded ad rewards", Number(&S::houseAdsWatchTime, 0, 120)},
        {"houseAdsAutoClose", "house ads: full-screen ads close by themselves (true/false)",
         Flag(&S::houseAdsAutoClose)},
        {"attributionToken", "secret: set TOFUHOP_ATTRIBUTION_TOKEN instead", Secret(kTokenVariable)},
        {"attributionEnvironment", "sandbox or production",
         Choice(&S::attributionEnvironment, {"sandbox", "production"})},
        {"attributionLogLevel", "verbose, debug, info, warn, error, assert or suppress",
         Choice(&S::attributionLogLevel, {"verbose", "debug", "info", "warn", "error", "assert", "suppress"})},
        {"safeAreaTop", "simulated notch: pixels cut off the top", Number(&S::safeAreaTop, 0, 10000)},
        {"safeAreaBottom", "simulated home bar: pixels cut off the bottom", Number(&S::safeAreaBottom, 0, 10000)},
        {"safeAreaLeft", "pixels cut off the left", Number(&S::safeAreaLeft, 0, 10000)},
        {"safeAreaRight", "pixels cut off the right", Number(&S::safeAreaRight, 0, 10000)},
        {"season", "off, calendar, halloween or christmas (runs now for 14 days)",
         Choice(&S::season, {"off", "calendar", "halloween", "christmas"})},
        {"halloweenStartTime", "Halloween window start, local date-time", LocalTime(&S::halloweenStartTime)},
        {"halloweenEndTime", "Halloween window end, local date-time", LocalTime(&S::halloweenEndTime)},
        {"christmasStartTime", "Christmas window start, local date-time", LocalTime(&S::christmasStartTime)},
        {"christmasEndTime", "Christmas window end, local date-time", LocalTime(&S::christmasEndTime)},
    };
    return table;
}

// An explicit address wins even when the base is empty, so one service can be reached while the
// others stay offline. With neither, the result is empty.
std::string Derived(const std::string& explicitUrl, const std::string& base, const char* path) {
    if (!explicitUrl.empty()) return explicitUrl;
    if (base.empty()) return "";
    return base + path;
}

// Month and day default to 1, so a call with just a year gives its new year. The hour, minute and
// second keep DateTime's own defaults, which the result depends on.
std::int64_t LocalMidnight(const engine::Clock& clock, int year, int month = 1, int day = 1) {
    engine::DateTime midnight;
    midnight.year = year;
    midnight.month = month;
    midnight.day = day;
    return clock.FromLocal(midnight);
}

// The fields are public and may hold text that did not pass through LocalTime, so a failed parse
// is handled here again by keeping the fallback.
std::int64_t WindowEdge(const engine::Clock& clock, const std::string& text, std::int64_t fallback) {
    engine::DateTime parsed;
    if (text.empty() || !engine::Clock::ParseDateTime(text, parsed)) return fallback;
    return clock.FromLocal(parsed);
}

constexpr std::int64_t kForcedSeasonSeconds = 14 * 86400;

// The shipped windows: both end by this new year.
SeasonWindows PastWindows(const engine::Clock& clock, int year) {
    // In 2026 these are the new years of 2025, 2026, 2024 and 2025, in the field order of
    // SeasonWindows.
    return {LocalMidnight(clock, year - 1), LocalMidnight(clock, year), LocalMidnight(clock, year - 2),
            LocalMidnight(clock, year - 1)};
}

// Every year's windows; each season's is the one running now or else the last one that ran, so
// that a season never counts as still to come (its music would play early).
SeasonWindows CalendarWindows(const engine::Clock& clock, std::int64_t now, int year) {
    SeasonWindows windows;
    // Until 10 October the window of the year before is used: on 9 October 2026 it is 10 October
    // to 1 November 2025, already over. A day later it moves to 2026.
    int halloweenYear = now >= LocalMidnight(clock, year, 10, 10) ? year : year - 1;
    windows.halloweenStart = LocalMidnight(clock, halloweenYear, 10, 10);
    windows.halloweenEnd = LocalMidnight(clock, halloweenYear, 11, 1);
    // This window crosses new year, so in early January the year before is the right one: on 3
    // January 2026 it gives 10 December 2025 to 6 January 2026, which is still running.
    int christmasYear = now >= LocalMidnight(clock, year, 12, 10) ? year : year - 1;
    windows.christmasStart = LocalMidnight(clock, christmasYear, 12, 10);
    windows.christmasEnd = LocalMidnight(clock, christmasYear + 1, 1, 6);
    return windows;
}

}  // namespace

std::string Settings::ProbeUrl() const { return Derived(probeUrl, servicesBaseUrl, "/probe"); }
std::string Settings::GeolocationUrl() const { return Derived(geolocationUrl, servicesBaseUrl, "/json.gp"); }
std::string Settings::LeaderboardUrl() const { return Derived(leaderboardUrl, servicesBaseUrl, "/"); }
std::string Settings::RemoteConfigUrl() const { return Derived(remoteConfigUrl, servicesBaseUrl, "/v1/config"); }
std::string Settings::AnalyticsUrl() const { return Derived(analyticsUrl, servicesBaseUrl, "/v1/events"); }
// This address and the two below have no setting of their own, hence the empty first argument:
// they follow the base address alone.
std::string Settings::SignInUrl() const { return Derived("", servicesBaseUrl, "/v1/auth/anonymous"); }
std::string Settings::DocumentsUrl() const { return Derived("", servicesBaseUrl, "/v1"); }
std::string Settings::RankUrl() const { return Derived("", servicesBaseUrl, "/v1/rank"); }

engine::WebOptions Settings::WebOptions() const {
    engine::WebOptions options;
    options.connectTimeout = webConnectTimeout;
    options.totalTimeout = webTotalTimeout;
    // The setter's lower bound of 1 keeps a configured value positive, so the cast to an unsigned
    // type cannot wrap it into a huge limit.
    options.maxResponseBytes = static_cast<std::size_t>(webMaxResponseBytes);
    return options;
}

// Works in three layers: the calendar or past windows first, then a forced season over its own
// pair of edges, then the explicit date-times. Later layers win, so their order matters.
SeasonWindows Settings::Seasons(const engine::Clock& clock) const {
    std::int64_t now = clock.UnixSeconds();
    int year = clock.Now().year;
    SeasonWindows windows =
        season == "calendar" ? CalendarWindows(clock, now, year) : PastWindows(clock, year);
    // A forced season runs from today's midnight (a second before it: the bounds are strict) for
    // 14 days, so restarts on the same day meet the same window.
    engine::DateTime today = clock.Now();
    std::int64_t midnight = LocalMidnight(clock, today.year, today.month, today.day);
    // Just one season is forced; the other keeps its past window, so the two do not run together
    // unless explicit times say so.
    if (season == "halloween") {
        windows.halloweenStart = midnight - 1;
        windows.halloweenEnd = midnight + kForcedSeasonSeconds;
    } else if (season == "christmas") {
        windows.christmasStart = midnight - 1;
        windows.christmasEnd = midnight + kForcedSeasonSeconds;
    }
    // Each edge is replaced on its own. With a forced Halloween and just halloweenEndTime set, the
    // start stays a second before today's midnight and the end moves.
    windows.halloweenStart = WindowEdge(clock, halloweenStartTime, windows.halloweenStart);
    windows.halloweenEnd = WindowEdge(clock, halloweenEndTime, windows.halloweenEnd);
    windows.christmasStart = WindowEdge(clock, christmasStartTime, windows.christmasStart);
    windows.christmasEnd = WindowEdge(clock, christmasEndTime, windows.christmasEnd);
    return windows;
}

// A single explicit edge is enough, even with season at "off", because Seasons applies the edges
// in every mode.
bool Settings::SeasonsSet() const {
    return season != "off" || !halloweenStartTime.empty() || !halloweenEndTime.empty() ||
           !christmasStartTime.empty() || !christmasEndTime.empty();
}

bool Settings::Set(const std::string& key, const std::string& value) {
    // Something must follow the prefix. The bare prefix would give an empty name, so it goes on to
    // the table and ends as an unknown setting.
    if (key.starts_with(kDefaultPrefix) && key.size() > std::string_view(kDefaultPrefix).size()) {
        std::string name = key.substr(std::string_view(kDefaultPrefix).size());
        // A repeated name replaces the value in place, so the list holds one entry for each name
        // set here and keeps its first position. Values are taken as text without checks.
        for (auto& entry : remoteConfigDefaults) {
            if (entry.first == name) {
                entry.second = value;
                return true;
            }
        }
        remoteConfigDefaults.emplace_back(name, value);
        return true;
    }
    for (const Entry& entry : Table()) {
        if (key != entry.key) continue;
        std::string why;
        if (entry.set(*this, value, why)) return true;
        // Values of secrets never reach the log.
        if (key == "attributionToken") {
            // The reason from Secret starts with "is", so it follows the key directly and reads as
            // a sentence without the value.
            engine::Log::Error(fmt::format("setting {} {}", key, why));
        } else {
            engine::Log::Error(fmt::format("setting {}: '{}' is {}", key, value, why));
        }
        return false;
    }
    engine::Log::Error(fmt::format("unknown setting '{}'", key));
    return false;
}

bool Settings::Apply(const std::string& assignment) {
    // Splits at the first equals sign, so the value may contain more: "a=b=c" sets a to "b=c".
    // Nothing after the sign is a valid empty value, as in "probeUrl=", which brings back the
    // derived address; nothing before it is an error.
    auto equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
        engine::Log::Error(fmt::format("setting '{}' is not key=value", assignment));
        return false;
    }
    return Set(assignment.substr(0, equals), assignment.substr(equals + 1));
}

void Settings::LoadEnvironment() {
    // An unset variable leaves the token as it was, whereas one that is set but empty clears it.
    if (const char* token = std::getenv(kTokenVariable)) attributionToken = token;
}

std::vector<std::pair<std::string, std::string>> Settings::Keys() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const Entry& entry : Table()) keys.emplace_back(entry.key, entry.description);
    // The prefixed keys have no row in the table, so this line is added by hand to make them
    // appear in the list.
    keys.emplace_back(std::string(kDefaultPrefix) + "<Key>", "remote-configuration default of <Key>, as text");
    return keys;
}

// Created on the first call and kept until the program ends. Callers get the object itself, so a
// change made through Set is seen by everyone who reads it afterwards.
Settings& Settings::Shared() {
    static Settings settings;
    return settings;
}

}  // namespace platform
