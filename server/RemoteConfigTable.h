#pragma once
#include <string>
#include <utility>
#include <vector>

#include "server/LogSink.h"

namespace services_server {

// The remote-configuration key table the operator keeps in a JSON file: one object whose members are the keys.
// A string value is served as that text; any other value (object, array, number, true/false) is served as its
// compact JSON text. The file is read once, when the services start.
class RemoteConfigTable {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;  // key, value text; in the file's order

    static constexpr size_t maxFileBytes = 1 << 20;

    // A missing path or file gives an empty table; a file that is not a JSON object is logged and gives an empty table.
    static RemoteConfigTable Load(const std::string& path, const LogSink& log);

    const Entries& GetEntries() const { return entries; }
    // The answer of GET /v1/config: {"entries": {"key": "value text", ...}}.
    std::string ToJson() const;

private:
    Entries entries;
};

}  // namespace services_server
