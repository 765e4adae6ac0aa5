#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/DocumentStorage.h"
#include "server/LogSink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace services_server {

// DocumentStorage on one SQLite file (WAL journal). One connection, serialised by a mutex: SQLite allows a
// single writer anyway, and the statements are prepared once and reused. Document writes that arrive while another
// commit runs are grouped into the next transaction, so many clients share the cost of a commit.
class SqliteDocumentStorage final : public DocumentStorage {
public:
    explicit SqliteDocumentStorage(LogSink log);
    ~SqliteDocumentStorage() override;
    SqliteDocumentStorage(const SqliteDocumentStorage&) = delete;
    SqliteDocumentStorage& operator=(const SqliteDocumentStorage&) = delete;

    // Opens (creating when missing) the database at `path`; ":memory:" keeps it in memory. Logs why on failure.
    bool Open(const std::string& path);
    void Close();

    bool AddUser(const std::string& uid, const std::string& tokenHash) override;
    std::optional<std::string> FindUserByTokenHash(const std::string& tokenHash) override;
    bool PutDocument(const std::string& collection, const StoredDocument& document, const SortKeys& keys) override;
    bool GetDocument(const std::string& collection, const std::string& id,
                     std::optional<StoredDocument>& found) override;
    bool QueryDocuments(const std::string& collection, SortField field, int limit,
                        std::vector<StoredDocument>& documents) override;
    bool RankByScore(const std::string& collection, const std::string& id, std::optional<ScoreRank>& found) override;
    std::string QueryPlans(const std::string& collection, const std::string& id) override;
    bool AddEvents(const std::vector<StoredEvent>& events) override;
    std::int64_t CountEvents(const std::string& name) override;

private:
    struct Statements;
    struct PendingWrite;

    void CommitWrites(const std::vector<PendingWrite*>& writes);

    // Creates or brings the tables up to the latest schema version; refuses a newer database.
    bool Migrate();
    bool ReadVersion(int& version);
    bool Execute(const char* sql);
    bool Prepare(const char* sql, sqlite3_stmt*& statement);
    bool Fail(const char* what);

    LogSink log;
    std::mutex mutex;
    sqlite3* database = nullptr;
    std::unique_ptr<Statements> statements;

    std::mutex queueMutex;
    std::condition_variable writesCommitted;
    std::vector<PendingWrite*> queuedWrites;  // waiting for the next commit
    bool committing = false;                  // a caller is running a commit for the others
};

}  // namespace services_server
