#pragma once
#include <algorithm>
#include <atomic>
#include <functional>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/DocumentStorage.h"
#include "server/LogSink.h"
#include "server/ScoreIndex.h"

struct sqlite3;
struct sqlite3_stmt;

namespace services_server {

// DocumentStorage on one SQLite file (WAL journal), for one services process. Document writes go through one write
// connection, one transaction at a time: a write that finds no commit running commits at once on its caller's
// thread, writes that come meanwhile queue up and that same thread commits them together next, each answered once
// its transaction has committed. Reads run on connections of their own, so they never wait for a commit, and
// a checkpointer thread copies the journal back into the database off the request path. A ":memory:" database is
// one connection that reads and writes share. Ranks come from an index of the scores in memory, filled at Open and
// kept by the writer, which also learns there what a scored document's stored score and avatar id are.
class SqliteDocumentStorage final : public DocumentStorage {
public:
    // What each connection may keep in memory. The default suits a busy server; Light() suits the game's embedded
    // services, which one player uses lightly: their process stays the same size however many events it stores.
    struct Memory {
        int cacheKiB = 65536;                 // page cache
        std::int64_t mapBytes = 268435456;    // file mapped for reads (0: none)
        static Memory Light() { return {64, 0}; }
    };

    // At most `readerCount` reads run at once; callers beyond that wait for a connection.
    explicit SqliteDocumentStorage(LogSink log, int readerCount = 8);
    SqliteDocumentStorage(LogSink log, int readerCount, Memory memory);
    ~SqliteDocumentStorage() override;
    SqliteDocumentStorage(const SqliteDocumentStorage&) = delete;
    SqliteDocumentStorage& operator=(const SqliteDocumentStorage&) = delete;

    // Opens (creating when missing) the database at `path`; ":memory:" keeps it in memory. Logs why on failure.
    bool Open(const std::string& path);
    void Close();

    bool AddUser(const std::string& uid, const std::string& tokenHash) override;
    std::optional<std::string> FindUserByTokenHash(const std::string& tokenHash) override;
    bool PutDocument(const std::string& collection, const StoredDocument& document, const SortKeys& keys) override;
    void PutDocumentThen(const std::string& collection, StoredDocument document, SortKeys keys,
                         std::function<void(bool stored)> done) override;
    bool GetDocument(const std::string& collection, const std::string& id,
                     std::optional<StoredDocument>& found) override;
    bool QueryDocuments(const std::string& collection, SortField field, int limit,
                        std::vector<StoredDocument>& documents) override;
    bool TopByScore(const std::string& collection, int limit, std::vector<ScoredDocument>& documents) override;
    bool RankByScore(const std::string& collection, const std::string& id, std::optional<ScoreRank>& found) override;
    std::optional<std::uint64_t> LeaderboardVersion(const std::string& collection) override;
    std::string QueryPlans(const std::string& collection, const std::string& id) override;
    // Reads take microseconds and one thread at a time commits: three threads serve 8 clients' writes about twice
    // as fast as eight, which mostly wake each other.
    int ServingThreads(int offered) const override { return std::min(offered, 3); }
    bool AddEvents(const std::vector<StoredEvent>& events) override;
    std::int64_t CountEvents(const std::string& name) override;

private:
    struct Statements;
    struct Connection;
    struct PendingWrite;

    std::unique_ptr<Connection> Connect(const std::string& path, bool readOnly);
    // Runs `read` on a free read connection (the only connection of a memory database); false when closed.
    bool Read(const char* what, const std::function<bool(Connection&)>& read);
    // Commits the queue, batch after batch, until it finds it empty; the queue lock is held on entry and exit.
    void CommitQueued(std::unique_lock<std::mutex>& lock);
    void CommitWrites(std::vector<PendingWrite>& writes);
    void CheckpointLoop(std::unique_ptr<Connection> connection);
    bool Checkpoint(Connection& connection);
    static int JournalGrew(void* self, sqlite3* database, const char* name, int pages);

    // Creates or brings the tables up to the latest schema version; refuses a newer database.
    bool Migrate(sqlite3* database);
    bool ReadVersion(sqlite3* database, int& version);
    bool Execute(sqlite3* database, const char* sql);
    bool Prepare(sqlite3* database, const char* sql, sqlite3_stmt*& statement);
    bool PrepareUpdates(sqlite3* database, Statements& s);
    // Inserts or updates the document of `write`; `readStoredKeys` reads its stored keys from the table rather
    // than from memory (it was written earlier in the same transaction).
    bool WriteDocument(sqlite3* database, Statements& s, const PendingWrite& write, bool readStoredKeys,
                       std::int64_t now);
    // The statement that writes `write`: an insert for a new document, else the update of the columns it changes.
    bool ChooseWrite(sqlite3* database, Statements& s, const PendingWrite& write, bool readStoredKeys,
                     sqlite3_stmt*& chosen);
    // Runs a statement that returns no rows; logs `what` failed when it fails.
    bool Step(sqlite3* database, sqlite3_stmt* statement, const char* what);
    bool Fail(sqlite3* database, const char* what);

    LogSink log;
    const int readerCount;
    const Memory memory;

    std::mutex writerMutex;  // the write connection, between the writer thread and the other writes
    std::unique_ptr<Connection> writer;

    std::mutex readersMutex;
    std::condition_variable readerReturned;
    std::vector<std::unique_ptr<Connection>> readers;
    std::vector<Connection*> idleReaders;
    bool sharedConnection = false;  // a memory database: reads take the write connection

    std::mutex queueMutex;
    std::condition_variable committerLeft;
    std::vector<PendingWrite> queuedWrites;  // waiting for the next commit
    bool committing = false;                 // a thread is committing; it takes the queue next
    bool accepting = false;                  // open: writes are taken

    std::mutex checkpointMutex;
    std::condition_variable checkpointWanted;
    bool checkpointDue = false;
    std::atomic<int> journalPages{0};  // in the journal after the last commit
    bool checkpointing = false;
    std::thread checkpointThread;

    // The scored documents in leaderboard order, for ranks and for the leaderboard's version: this process is the
    // database's only writer.
    ScoreIndex scores{leaderboardSize};
    bool LoadScores(sqlite3* database);
    std::atomic<std::uint64_t> leaderboardVersion{0};
};

}  // namespace services_server
