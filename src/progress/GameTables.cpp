/*
 * Reads the static tables from JSON files into vectors of rows. Load calls ReadTableFile for each
 * file, which fetches the text with ReadTextFile and passes it to ReadTableText for parsing. An
 * unreadable file or text that is not a JSON array stops the chain with an error, while bad rows
 * or fields inside an array only produce a warning.
 */
#include "progress/GameTables.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "progress/FieldReader.h"

bool ReadTextFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return false;
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    // An empty file still counts as read: it sets a failure state on buffer, not on stream. The
    // empty text is then rejected by the JSON parse in the callers.
    if (stream.bad()) return false;
    text = buffer.str();
    return true;
}

template <class T>
bool GameTables::ReadTableText(const std::string& text, const std::string& fileName, std::vector<T>& out,
                               std::string& error) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = fmt::format("Game table {} is not valid JSON", fileName);
        return false;
    }
    if (!json.is_array()) {
        error = fmt::format("Game table {} is not a JSON array", fileName);
        return false;
    }
    std::vector<std::string> issues;
    std::vector<T> rows;
    rows.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_object()) {
            // The row is left out, so later rows get a lower position in the vector than in the
            // file; the logged index is the one in the file.
            issues.push_back(fmt::format("[{}]", i));
            continue;
        }
        T row{};
        // The index serves as the path, so a bad count in the fourth row is logged as "[3].count".
        row.Read(FieldReader(json[i], true, &issues, fmt::format("[{}]", i)));
        rows.push_back(std::move(row));
    }
    if (!issues.empty()) {
        engine::Log::Warning(fmt::format("Game table {}: wrong-typed entries left at zero: {}", fileName,
                                         fmt::join(issues, ", ")));
    }
    // Assigned only after the whole array is read, so a failed parse leaves the caller's rows
    // untouched.
    out = std::move(rows);
    return true;
}

template <class T>
bool GameTables::ReadTableFile(const std::filesystem::path& file, std::vector<T>& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = fmt::format("Game table {} is missing or unreadable", file.string());
        return false;
    }
    return ReadTableText(text, file.string(), out, error);
}

bool GameTables::Load(const std::filesystem::path& directory, std::string& error) {
    // The && chain stops at the first failure, so error describes that file and the tables after
    // it are not read.
    return ReadTableFile(directory / "ItemData.json", itemDatas, error) &&
           ReadTableFile(directory / "ShopData.json", shopDatas, error) &&
           ReadTableFile(directory / "WinRewardData.json", windRewardDatas, error) &&
           ReadTableFile(directory / "EventData.json", halloweenEventData, error) &&
           ReadTableFile(directory / "ChristmasData.json", christmasEventData, error) &&
           ReadTableFile(directory / "DailyGiftData.json", dailyGiftDatas, error);
}

// The template body lives in this .cpp, so other sources can link only against the row types
// instantiated here; a new row type needs its own line. Daily gifts share the ItemData one.
template bool GameTables::ReadTableText(const std::string&, const std::string&, std::vector<ItemData>&, std::string&);
template bool GameTables::ReadTableText(const std::string&, const std::string&, std::vector<ShopData>&, std::string&);
template bool GameTables::ReadTableText(const std::string&, const std::string&, std::vector<WindRewardData>&,
                                        std::string&);
template bool GameTables::ReadTableText(const std::string&, const std::string&, std::vector<HalloweenEventData>&,
                                        std::string&);
template bool GameTables::ReadTableText(const std::string&, const std::string&, std::vector<ChristmasEventData>&,
                                        std::string&);
