/*
 * Opens the storage a database value names and returns it behind the shared DocumentStorage type,
 * so callers need not know which backend they hold; the address test in PostgresDocumentStorage
 * decides, and whatever it rejects is treated as SQLite.
 */
#include "server/StorageSelection.h"

#include "server/PostgresDocumentStorage.h"
#include "server/SqliteDocumentStorage.h"

namespace services_server {

bool StorageSelection::IsPostgres(const std::string& database) {
    return PostgresDocumentStorage::IsAddress(database);
}

std::shared_ptr<DocumentStorage> StorageSelection::Open(const std::string& database, int connections,
                                                        const LogSink& log) {
    if (IsPostgres(database)) {
        auto postgres = std::make_shared<PostgresDocumentStorage>(log, connections);
        if (!postgres->Open(database)) return nullptr;
        return postgres;
    }
    auto sqlite = std::make_shared<SqliteDocumentStorage>(log, connections);
    if (!sqlite->Open(database)) return nullptr;
    return sqlite;
}

}  // namespace services_server
