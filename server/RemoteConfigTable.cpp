/*
 * Reads the operator's key table once into memory and renders it as the JSON answer for clients.
 * Load never fails outwardly: a file it cannot use leaves a log line and an empty table, so the
 * services start anyway.
 */
#include "server/RemoteConfigTable.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace services_server {

namespace {

bool ReadSmallFile(const std::string& path, std::string& text, std::string& problem) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) {
        problem = "cannot be read: " + error.message();
        return false;
    }
    if (size > RemoteConfigTable::maxFileBytes) {
        problem = fmt::format("larger than {} bytes", RemoteConfigTable::maxFileBytes);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "cannot be read";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

RemoteConfigTable RemoteConfigTable::Load(const std::string& path, const LogSink& log) {
    RemoteConfigTable table;
    if (path.empty()) {
        log("services: no remote-config file given; serving an empty key table");
        return table;
    }
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        log(fmt::format("services: remote-config file {} not found; serving an empty key table", path));
        return table;
    }
    std::string text;
    std::string problem;
    if (!ReadSmallFile(path, text, problem)) {
        log(fmt::format("services: remote-config file {} {}; serving an empty key table", path, problem));
        return table;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, tested next.
    // The ordered type keeps the file's key order.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log(fmt::format("services: remote-config file {} is not a JSON object; serving an empty key table", path));
        return table;
    }
    for (const auto& [key, value] : document.items()) {
        // A string is taken as it is because dump would put quotes around it: "on" stays on, while
        // [1, 2] becomes [1,2].
        table.entries.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    log(fmt::format("services: remote-config file {} loaded with {} keys", path, table.entries.size()));
    return table;
}

std::string RemoteConfigTable::ToJson() const {
    // Made an object explicitly, so that an empty table gives {"entries":{}} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries) values[key] = value;
    nlohmann::ordered_json answer;
    answer["entries"] = std::move(values);
    return answer.dump();
}

}  // namespace services_server
