#pragma once
#include <optional>
#include <string>

namespace services_server {

// English names of common countries by ISO 3166 two-letter code, for the geolocation answer.
class CountryNames {
public:
    // The code in upper case when it is two ASCII letters; none otherwise.
    static std::optional<std::string> NormalizeCode(const std::string& code);
    // The name for an upper-case code; an empty text for a code not in the table.
    static std::string NameOf(const std::string& upperCaseCode);
};

}  // namespace services_server
