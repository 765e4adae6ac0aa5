/*
 * Fills the start values of a data manager from one JSON file. Load reads and parses the text, has
 * Read fill a fresh record, and only then replaces the current object, so both failure returns
 * leave the earlier contents as they were. Wrong-typed fields do not fail the load; they are
 * gathered into one warning.
 */
#include "progress/DataManagerTemplate.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "progress/FieldReader.h"
#include "progress/GameTables.h"

void DataManagerTemplate::Read(const FieldReader& reader) {
    reader.Read("canShowRatePopup", canShowRatePopup);
    reader.Read("canShowSharePopup", canShowSharePopup);
    reader.Read("spaceChallengeData", spaceChallengeData);
    reader.Read("crowChallengeData", crowChallengeData);
    reader.Read("ghostChallengeData", ghostChallengeData);
    reader.Read("spikeChallengeData", spikeChallengeData);
}

bool DataManagerTemplate::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = fmt::format("Data manager template {} is missing or unreadable", file.string());
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = fmt::format("Data manager template {} is not a JSON object", file.string());
        return false;
    }
    std::vector<std::string> issues;
    // Starting from a new record means a key absent from the file yields its default, not a value
    // left by an earlier Load.
    DataManagerTemplate loaded;
    loaded.Read(FieldReader(json, true, &issues));
    if (!issues.empty()) {
        engine::Log::Warning(fmt::format("Data manager template {}: wrong-typed fields left at their defaults: {}",
                                         file.string(), fmt::join(issues, ", ")));
    }
    *this = std::move(loaded);
    return true;
}
