#pragma once
#include <memory>
#include <string>

#include "server/DocumentStorage.h"
#include "server/LogSink.h"

namespace services_server {

// Which storage a --db value names: a PostgreSQL connection string (postgresql://… or libpq key=value pairs) or
// else an SQLite file (":memory:" for none).
class StorageSelection {
public:
    static bool IsPostgres(const std::string& database);
    // The storage opened, its tables created or migrated; none, after a log line saying why, when that fails.
    // `connections` bounds a database server's connection pool (one per request worker).
    static std::shared_ptr<DocumentStorage> Open(const std::string& database, int connections, const LogSink& log);
};

}  // namespace services_server
