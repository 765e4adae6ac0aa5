/*
 * Turns a two-letter country code into an English name by binary search in a constant table.
 * NormalizeCode checks the form and raises the case; NameOf expects its result, since the table
 * holds upper-case codes and the comparison is exact. A well-formed code can still be missing from
 * the table, which NameOf answers with an empty text.
 */
#include "server/CountryNames.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace services_server {

namespace {

// Both views point at string literals, which live as long as the program, so the table owns no
// text.
struct CountryName {
    std::string_view code;
    std::string_view name;
};

// Sorted by code for the binary search.
constexpr std::array<CountryName, 80> countries{{
    {"AE", "United Arab Emirates"}, {"AF", "Afghanistan"}, {"AR", "Argentina"}, {"AT", "Austria"},
    {"AU", "Australia"}, {"BD", "Bangladesh"}, {"BE", "Belgium"}, {"BG", "Bulgaria"},
    {"BR", "Brazil"}, {"BY", "Belarus"}, {"CA", "Canada"}, {"CH", "Switzerland"},
    {"CL", "Chile"}, {"CN", "China"}, {"CO", "Colombia"}, {"CZ", "Czechia"},
    {"DE", "Germany"}, {"DK", "Denmark"}, {"DZ", "Algeria"}, {"EE", "Estonia"},
    {"EG", "Egypt"}, {"ES", "Spain"}, {"FI", "Finland"}, {"FR", "France"},
    {"GB", "United Kingdom"}, {"GR", "Greece"}, {"HK", "Hong Kong"}, {"HR", "Croatia"},
    {"HU", "Hungary"}, {"ID", "Indonesia"}, {"IE", "Ireland"}, {"IL", "Israel"},
    {"IN", "India"}, {"IQ", "Iraq"}, {"IR", "Iran"}, {"IS", "Iceland"},
    {"IT", "Italy"}, {"JP", "Japan"}, {"KE", "Kenya"}, {"KH", "Cambodia"},
    {"KR", "South Korea"}, {"KZ", "Kazakhstan"}, {"LA", "Laos"}, {"LK", "Sri Lanka"},
    {"LT", "Lithuania"}, {"LV", "Latvia"}, {"MA", "Morocco"}, {"MM", "Myanmar"},
    {"MX", "Mexico"}, {"MY", "Malaysia"}, {"NG", "Nigeria"}, {"NL", "Netherlands"},
    {"NO", "Norway"}, {"NP", "Nepal"}, {"NZ", "New Zealand"}, {"PE", "Peru"},
    {"PH", "Philippines"}, {"PK", "Pakistan"}, {"PL", "Poland"}, {"PT", "Portugal"},
    {"QA", "Qatar"}, {"RO", "Romania"}, {"RS", "Serbia"}, {"RU", "Russia"},
    {"SA", "Saudi Arabia"}, {"SE", "Sweden"}, {"SG", "Singapore"}, {"SK", "Slovakia"},
    {"TH", "Thailand"}, {"TR", "Turkey"}, {"TW", "Taiwan"}, {"UA", "Ukraine"},
    {"US", "United States"}, {"UY", "Uruguay"}, {"UZ", "Uzbekistan"}, {"VE", "Venezuela"},
    {"VN", "Vietnam"}, {"ZA", "South Africa"}, {"ZM", "Zambia"}, {"ZW", "Zimbabwe"},
}};

// An entry out of order stops the build, since the binary search could miss it silently. The count
// of 80 must grow with the table: set too high, it leaves empty codes at the end, which fail this
// check too.
static_assert(std::is_sorted(countries.begin(), countries.end(),
                             [](const CountryName& a, const CountryName& b) { return a.code < b.code; }));

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<std::string> CountryNames::NormalizeCode(const std::string& code) {
    if (code.size() != 2 || !IsAsciiLetter(code[0]) || !IsAsciiLetter(code[1])) return std::nullopt;
    std::string upper = code;
    for (char& c : upper) {
        // For example 'u' becomes 'U': 117 - 97 + 65 = 85.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string CountryNames::NameOf(const std::string& upperCaseCode) {
    auto found = std::lower_bound(countries.begin(), countries.end(), std::string_view(upperCaseCode),
                                  [](const CountryName& entry, std::string_view code) { return entry.code < code; });
    // lower_bound gives the first code not below the wanted one: "XX" lands on "ZA" and "ZZ" on
    // the end, so both have to be told from a match.
    if (found == countries.end() || found->code != upperCaseCode) return std::string();
    return std::string(found->name);
}

}  // namespace services_server
