#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace services_server {

// The statements that bring the tables from the version before to `version`.
struct SchemaStep {
    int version;
    std::vector<const char*> statements;
};

// Schema versions, kept in the table schema_version (one row). Each engine lists its steps from version 1 on; a
// database is brought up to the last step at start, inside one transaction the engine opens around Migrate.
class SchemaMigrations {
public:
    // Runs the steps above `found` (0 = an empty database) through `execute`, then records the last step's version.
    // A database newer than the last step is refused: false, and `error` says so. False too when a statement fails.
    static bool Migrate(int found, std::span<const SchemaStep> steps,
                        const std::function<bool(const std::string&)>& execute, std::string& error);
    static int LatestVersion(std::span<const SchemaStep> steps);
};

}  // namespace services_server
