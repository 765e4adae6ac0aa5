/*
 * Brings a database from the version found to the last step's, running statements in list order
 * and stopping at the first failure; undoing a partial run is left to the caller's transaction.
 */
#include "server/SchemaMigrations.h"

#include <fmt/format.h>

namespace services_server {

// Takes the last step as the newest, so steps must be listed in ascending order.
int SchemaMigrations::LatestVersion(std::span<const SchemaStep> steps) {
    return steps.empty() ? 0 : steps.back().version;
}

bool SchemaMigrations::Migrate(int found, std::span<const SchemaStep> steps,
                               const std::function<bool(const std::string&)>& execute, std::string& error) {
    int latest = LatestVersion(steps);
    if (found > latest) {
        error = fmt::format("the database has schema version {}, newer than version {} that this tofuhop-services "
                            "knows; run the tofuhop-services that wrote it, or a later one",
                            found, latest);
        return false;
    }
    if (found == latest) return true;
    for (const SchemaStep& step : steps) {
        // With 1 found and steps 1 to 3, only 2 and 3 run.
        if (step.version <= found) continue;
        for (const char* statement : step.statements) {
            if (!execute(statement)) {
                error = fmt::format("cannot migrate the database to schema version {}", step.version);
                return false;
            }
        }
    }
    // Deleting first keeps the table at one row.
    if (!execute("DELETE FROM schema_version") ||
        !execute(fmt::format("INSERT INTO schema_version (version) VALUES ({})", latest))) {
        error = "cannot record the schema version";
        return false;
    }
    return true;
}

}  // namespace services_server
