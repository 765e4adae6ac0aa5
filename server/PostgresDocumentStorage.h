#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/DocumentStorage.h"
#include "server/LogSink.h"

struct pg_conn;
struct pg_result;

namespace services_server {

// DocumentStorage on a PostgreSQL server, shared by any number of services processes. A pool of connections, one
// per request worker; every write is one transaction, acknowledged only once committed. A lost connection is
// replaced on the next call, so the services answer 503 while the database is away and resume by themselves.
class PostgresDocumentStorage final : public DocumentStorage {
public:
    // At most `connectionCount` connections at once; callers beyond that wait for one.
    PostgresDocumentStorage(LogSink log, int connectionCount);
    ~PostgresDocumentStorage() override;
    PostgresDocumentStorage(const PostgresDocumentStorage&) = delete;
    PostgresDocumentStorage& operator=(const PostgresDocumentStorage&) = delete;

    // Connects to the libpq connection string `address` (a postgresql:// URI or key=value pairs) and creates or
    // migrates the tables. False, with a log line saying why, when the database cannot be reached or is newer.
    bool Open(const std::string& address);
    void Close();

    // Whether `text` is a PostgreSQL connection string rather than an SQLite file path: a postgresql:// or
    // postgres:// URI, or key=value pairs that libpq accepts.
    static bool IsAddress(const std::string& text);
    // The address for log lines: host, port, database and user, never the password.
    static std::string Describe(const std::string& address);

    bool AddUser(const std::string& uid, const std::string& tokenHash) override;
    std::optional<std::string> FindUserByTokenHash(const std::string& tokenHash) override;
    bool PutDocument(const std::string& collection, const StoredDocument& document, const SortKeys& keys) override;
    bool GetDocument(const std::string& collection, const std::string& id,
                     std::optional<StoredDocument>& found) override;
    bool QueryDocuments(const std::string& collection, SortField field, int limit,
                        std::vector<StoredDocument>& documents) override;
    bool TopByScore(const std::string& collection, int limit, std::vector<ScoredDocument>& documents) override;
    bool RankByScore(const std::string& collection, const std::string& id, std::optional<ScoreRank>& found) override;
    std::string QueryPlans(const std::string& collection, const std::string& id) override;
    bool AddEvents(const std::vector<StoredEvent>& events) override;
    std::int64_t CountEvents(const std::string& name) override;

private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    using Parameters = std::vector<std::optional<std::string>>;
    enum class Retry { no, onLostConnection };

    // Runs a prepared statement on a pooled connection; none (after a log line) when it failed. With
    // Retry::onLostConnection a connection that turns out to be gone is replaced and the statement run once more.
    Result Run(const char* what, const char* statement, const Parameters& parameters, Retry retry);
    // Takes a pooled connection (none when a new one must be made); false when the storage is closed.
    bool Acquire(pg_conn*& connection);
    void Release(pg_conn* connection);
    // A working connection: the given one when it still is, otherwise a new one with its statements prepared.
    pg_conn* Ready(pg_conn* connection);
    // A new connection; none, with `why`, when the database cannot be reached.
    pg_conn* Connect(std::string& why);
    bool PrepareStatements(pg_conn* connection, std::string& why);
    bool Migrate(pg_conn* connection);
    bool Execute(pg_conn* connection, const std::string& sql);
    // The plan of `sql` for these values, one indented line per plan line.
    std::string Explain(pg_conn* connection, const std::string& sql, const Parameters& parameters);
    void Unreachable(const std::string& why);

    LogSink log;
    std::string address;
    const int connectionCount;
    std::atomic<bool> reachable{true};

    std::mutex poolMutex;
    std::condition_variable connectionReturned;
    std::vector<pg_conn*> idle;  // open or broken, checked when taken
    int leased = 0;
    bool open = false;
};

}  // namespace services_server
