/*
 * Keeps users, documents and events in an SQLite database, with one writer connection behind
 * writerMutex, a pool of read-only connections and a thread that copies the journal back. Document
 * writes queue up: the first caller also commits for those who arrive meanwhile, one transaction
 * per batch. The keys of scored documents are held in memory too, loaded by Open and changed after
 * a commit; ranks come from there, and so does the choice of update statement where it can. Open
 * has to succeed before the other calls work, and Close waits for commits and reads in flight.
 */
#include "server/SqliteDocumentStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string_view>
#include <unordered_set>

#include <fmt/format.h>

#include "server/CoalescingWalVfs.h"
#include "server/SchemaMigrations.h"

namespace services_server {

namespace {

// Version 1 is the schema of the first release, which kept no version: a database with tables and no version row
// is at version 1.
const SchemaStep sqliteSchemaSteps[] = {
    {1,
     {"CREATE TABLE IF NOT EXISTS users ("
      " uid TEXT PRIMARY KEY,"
      " token_hash TEXT NOT NULL UNIQUE,"
      " created INTEGER NOT NULL)",
      "CREATE TABLE IF NOT EXISTS documents ("
      " collection TEXT NOT NULL,"
      " id TEXT NOT NULL,"
      " body TEXT NOT NULL,"
      " score INTEGER,"
      " avatar_id INTEGER,"
      " updated INTEGER NOT NULL,"
      " PRIMARY KEY (collection, id))",
      // The orderings of QueryDocuments, so that a top-100 read walks an index instead of sorting the table.
      "CREATE INDEX IF NOT EXISTS documents_by_score ON documents (collection, score DESC, id)",
      "CREATE INDEX IF NOT EXISTS documents_by_avatar ON documents (collection, avatar_id DESC, id)",
      "CREATE TABLE IF NOT EXISTS events ("
      " id INTEGER PRIMARY KEY,"
      " name TEXT NOT NULL,"
      " parameters TEXT NOT NULL,"
      " received INTEGER NOT NULL)"}},
    // Counts kept by triggers, so that a rank need not count documents one by one: the scored documents per
    // collection, and how many hold each score.
    {2,
     {"CREATE TABLE IF NOT EXISTS document_counts ("
      " collection TEXT PRIMARY KEY,"
      " scored INTEGER NOT NULL)",
      "CREATE TABLE IF NOT EXISTS score_counts ("
      " collection TEXT NOT NULL,"
      " score INTEGER NOT NULL,"
      " documents INTEGER NOT NULL,"
      " PRIMARY KEY (collection, score)) WITHOUT ROWID",
      "INSERT INTO document_counts (collection, scored)"
      " SELECT collection, COUNT(*) FROM documents WHERE score IS NOT NULL GROUP BY collection"
      " ON CONFLICT (collection) DO UPDATE SET scored = excluded.scored",
      "INSERT INTO score_counts (collection, score, documents)"
      " SELECT collection, score, COUNT(*) FROM documents WHERE score IS NOT NULL GROUP BY collection, score"
      " ON CONFLICT (collection, score) DO UPDATE SET documents = excluded.documents",
      "CREATE TRIGGER IF NOT EXISTS documents_scored_insert AFTER INSERT ON documents"
      " WHEN NEW.score IS NOT NULL BEGIN"
      " INSERT INTO document_counts (collection, scored) VALUES (NEW.collection, 1)"
      " ON CONFLICT (collection) DO UPDATE SET scored = scored + 1;"
      " INSERT INTO score_counts (collection, score, documents) VALUES (NEW.collection, NEW.score, 1)"
      " ON CONFLICT (collection, score) DO UPDATE SET documents = documents + 1; END",
      "CREATE TRIGGER IF NOT EXISTS documents_scored_update AFTER UPDATE OF score ON documents"
      " WHEN OLD.score IS NOT NEW.score BEGIN"
      " UPDATE score_counts SET documents = documents - 1 WHERE collection = OLD.collection AND score = OLD.score;"
      " INSERT INTO score_counts (collection, score, documents) SELECT NEW.collection, NEW.score, 1"
      " WHERE NEW.score IS NOT NULL ON CONFLICT (collection, score) DO UPDATE SET documents = documents + 1;"
      " INSERT INTO document_counts (collection, scored)"
      " SELECT NEW.collection, (NEW.score IS NOT NULL) - (OLD.score IS NOT NULL)"
      " WHERE (OLD.score IS NULL) <> (NEW.score IS NULL)"
      " ON CONFLICT (collection) DO UPDATE SET scored = scored + excluded.scored; END",
      "CREATE TRIGGER IF NOT EXISTS documents_scored_delete AFTER DELETE ON documents"
      " WHEN OLD.score IS NOT NULL BEGIN"
      " UPDATE document_counts SET scored = scored - 1 WHERE collection = OLD.collection;"
      " UPDATE score_counts SET documents = documents - 1 WHERE collection = OLD.collection AND score = OLD.score;"
      " END"}},
    // The leaderboard's text fields in columns beside the score, so that the leaderboard reads no document text.
    {3,
     {"ALTER TABLE documents ADD COLUMN display_name TEXT",
      "ALTER TABLE documents ADD COLUMN country TEXT",
      "UPDATE documents SET"
      " display_name = CASE WHEN json_type(body, '$.displayName') = 'text' THEN json_extract(body, '$.displayName') END,"
      " country = CASE WHEN json_type(body, '$.country') = 'text' THEN json_extract(body, '$.country') END"
      " WHERE json_valid(body)"}},
    // The services rank from their index in memory, so the counts and the page writes their triggers added to every
    // write go; a rank by the database itself counts on documents_by_score.
    {4,
     {"DROP TRIGGER IF EXISTS documents_scored_insert",
      "DROP TRIGGER IF EXISTS documents_scored_update",
      "DROP TRIGGER IF EXISTS documents_scored_delete",
      "DROP TABLE IF EXISTS score_counts",
      "DROP TABLE IF EXISTS document_counts"}},
};

// Unscored documents come last, since SQLite sorts NULL below every number: with b at 50, a at 50
// and c without a score the order is a, b, c. The ordering must stay the same as that of
// documents_by_score, or SQLite has to sort the whole collection before it can apply the limit.
const char* const queryByScoreSql =
    "SELECT id, body FROM documents WHERE collection = ?1 ORDER BY score DESC, id LIMIT ?2";

// The leaderboard: the fields of the best ?2, from their columns.
const char* const topByScoreSql =
    "SELECT id, score, avatar_id, display_name, country FROM documents"
    " WHERE collection = ?1 AND score IS NOT NULL ORDER BY score DESC, id LIMIT ?2";

// The documents ahead of ?2, counted on ranges of documents_by_score: those of higher scores, then those of the same
// score with lower ids. The services answer ranks from their index in memory; this is the database's own way, for
// another reader of the file, and what QueryPlans explains.
const char* const rankByScoreSql =
    "SELECT own.score,"
    " (SELECT COUNT(*) FROM documents WHERE collection = ?1 AND score > own.score)"
    " + (SELECT COUNT(*) FROM documents WHERE collection = ?1 AND score = own.score AND id < ?2) + 1,"
    " (SELECT COUNT(*) FROM documents WHERE collection = ?1 AND score IS NOT NULL)"
    " FROM documents AS own WHERE own.collection = ?1 AND own.id = ?2 AND own.score IS NOT NULL";

// Resets a reused statement when the operation leaves, whatever the way out.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        // The reset ends the statement's hold on the database, and clearing the bindings keeps one
        // call's values out of the next, which a reset alone does not do. This has to happen
        // before the connection goes to another thread.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

// Which indexed columns a write changes: bit 0 the score, bit 1 the avatar id.
int KeysChanged(const std::optional<std::int64_t>& storedScore, const std::optional<std::int64_t>& storedAvatar,
                const SortKeys& written) {
    // A missing value counts as a value of its own. Stored score 10 without avatar, written score
    // 12 without avatar gives 1; score 10 to none together with avatar 3 to 4 gives 3; equal pairs
    // give 0.
    return (storedScore != written.score ? 1 : 0) | (storedAvatar != written.avatarId ? 2 : 0);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the statement
    // runs. The explicit size keeps text with a zero byte inside whole.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindOptional(sqlite3_stmt* statement, int index, const std::optional<std::int64_t>& value) {
    if (value) {
        sqlite3_bind_int64(statement, index, *value);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

void BindOptionalText(sqlite3_stmt* statement, int index, const std::optional<std::string>& text) {
    if (text) {
        BindText(statement, index, *text);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

std::optional<std::int64_t> ColumnOptional(sqlite3_stmt* statement, int column) {
    // sqlite3_column_int64 returns 0 for NULL, so the type is asked first to tell a missing value
    // from a stored 0.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement, column);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // Text first, size second: sqlite3_column_text may convert the value, and sqlite3_column_bytes
    // then counts the converted form. The bytes are copied because the pointer is no longer valid
    // after the next step or reset.
    const unsigned char* text = sqlite3_column_text(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

std::optional<std::string> ColumnOptionalText(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    return ColumnText(statement, column);
}

}  // namespace

// Past this many pages in the journal the checkpointer copies it back into the database.
constexpr int checkpointPages = 1000;
// Writes that never pause leave the checkpointer always a few commits behind, and the journal can only start again
// from its beginning once it is copied to its end: past this many pages the checkpointer copies those last ones with
// the writer held for that moment (a few pages and the file syncs, a millisecond or two), so that the journal stays
// bounded.
constexpr int restartPages = 8000;

// A connection prepares only the statements it needs and the others stay null: with a reader pool,
// the writer has no read statements and the readers have no write statements.
struct SqliteDocumentStorage::Statements {
    sqlite3_stmt* addUser = nullptr;
    sqlite3_stmt* findUser = nullptr;
    sqlite3_stmt* storedKeys = nullptr;
    sqlite3_stmt* insertDocument = nullptr;
    // By which of score and avatar id change: bit 0 the score, bit 1 the avatar id.
    sqlite3_stmt* updateDocument[4] = {};
    sqlite3_stmt* getDocument = nullptr;
    sqlite3_stmt* queryByScore = nullptr;
    sqlite3_stmt* topByScore = nullptr;
    sqlite3_stmt* queryByAvatar = nullptr;
    sqlite3_stmt* addEvent = nullptr;
    sqlite3_stmt* countEvents = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        // Finalizing null does nothing, so a set prepared only in part can be destroyed too. A
        // statement added to the struct must be added here as well, because sqlite3_close refuses
        // to close a handle that still has statements.
        for (sqlite3_stmt* statement : {addUser, findUser, storedKeys, insertDocument, getDocument, queryByScore,
                                        topByScore, queryByAvatar, addEvent, countEvents, begin, commit, rollback}) {
            sqlite3_finalize(statement);
        }
        for (sqlite3_stmt* statement : updateDocument) sqlite3_finalize(statement);
    }
};

// One open database handle and its prepared statements->
struct SqliteDocumentStorage::Connection {
    sqlite3* database = nullptr;
    std::unique_ptr<Statements> statements = std::make_unique<Statements>();

    ~Connection() {
        statements.reset();  // finalized before the handle closes
        sqlite3_close(database);
    }
};

// One document on its way into the database. CommitWrites sets stored and CommitQueued hands it to
// done; it starts as false, so a batch given up early is answered as failed.
struct SqliteDocumentStorage::PendingWrite {
    std::string collection;
    StoredDocument document;
    SortKeys keys;
    std::function<void(bool)> done;
    bool stored = false;
};

SqliteDocumentStorage::SqliteDocumentStorage(LogSink log, int readerCount)
    : SqliteDocumentStorage(std::move(log), readerCount, Memory{}) {}

// At least one reader is asked for, because Read takes an empty pool as the sign of a closed
// database.
SqliteDocumentStorage::SqliteDocumentStorage(LogSink log, int readerCount, Memory memory)
    : log(std::move(log)), readerCount(std::max(1, readerCount)), memory(memory) {}

SqliteDocumentStorage::~SqliteDocumentStorage() {
    // Close joins the checkpoint thread; destroying a std::thread that is still joinable would end
    // the process.
    Close();
}

// Returns null after logging when the handle cannot be opened or set up. SQLITE_OPEN_NOMUTEX
// leaves the locking to this class, so one thread at a time may use a connection: writerMutex sees
// to that for the writer, the list of idle readers for the pool.
std::unique_ptr<SqliteDocumentStorage::Connection> SqliteDocumentStorage::Connect(const std::string& path,
                                                                                  bool readOnly) {
    auto connection = std::make_unique<Connection>();
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    // The writer's commits reach the journal in one write each.
    const char* layer = readOnly ? nullptr : CoalescingWalVfs::Name();
    // SQLite may hand back a handle even when opening fails. It carries the error message, and the
    // destructor of Connection closes it.
    if (sqlite3_open_v2(path.c_str(), &connection->database, flags, layer) != SQLITE_OK) {
        log(fmt::format("services: cannot open the database {}: {}", path,
                        connection->database ? sqlite3_errmsg(connection->database) : "out of memory"));
        return nullptr;
    }
    // A lock held by another connection or process is waited for up to 5000 ms before a statement
    // fails as busy.
    sqlite3_busy_timeout(connection->database, 5000);
    // Room for the indexes' pages, so that a commit or a read seldom goes to the file.
    if (!Execute(connection->database, fmt::format("PRAGMA cache_size=-{}", memory.cacheKiB).c_str()) ||
        !Execute(connection->database, fmt::format("PRAGMA mmap_size={}", memory.mapBytes).c_str())) {
        return nullptr;
    }
    return connection;
}

// Sets up the writer first, then the readers and the checkpointer, and makes them available only
// when all of it worked. The migration has to run before the statements are prepared, as they name
// columns that a later schema step adds, and the scores are loaded from the migrated table. On a
// storage that is already open the call returns true and ignores the path.
bool SqliteDocumentStorage::Open(const std::string& path) {
    std::lock_guard lock(writerMutex);
    if (writer) return true;
    writer = Connect(path, false);
    if (!writer) return false;
    sqlite3* database = writer->database;
    // WAL with normal sync: a crash of the process loses nothing committed, and commits do not wait for the disk.
    // The journal is copied back by the checkpointer thread, never inside a commit.
    bool ready = Execute(database, "PRAGMA journal_mode=WAL") && Execute(database, "PRAGMA synchronous=NORMAL") &&
                 Migrate(database);
    Statements& s = *writer->statements;
    ready = ready &&
            Prepare(database,
                    "INSERT INTO users (uid, token_hash, created) VALUES (?1, ?2, CAST(strftime('%s','now') AS INTEGER))",
                    s.addUser) &&
            Prepare(database, "SELECT score, avatar_id FROM documents WHERE collection = ?1 AND id = ?2",
                    s.storedKeys) &&
            Prepare(database,
                    "INSERT INTO documents (collection, id, body, score, avatar_id, display_name, country, updated)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                    s.insertDocument) &&
            PrepareUpdates(database, s) &&
            Prepare(database,
                    "INSERT INTO events (name, parameters, received)"
                    " VALUES (?1, ?2, CAST(strftime('%s','now') AS INTEGER))",
                    s.addEvent) &&
            Prepare(database, "BEGIN IMMEDIATE", s.begin) && Prepare(database, "COMMIT", s.commit) &&
            Prepare(database, "ROLLBACK", s.rollback) && LoadScores(database);
    // With an in-memory or empty path each connection gets a database of its own, so a second one
    // would see nothing of what the writer stored. Reads then go through the writer's connection
    // and no checkpointer is started; names beginning with "file:" are handled the same way.
    sharedConnection = path == ":memory:" || path.empty() || path.rfind("file:", 0) == 0;
    std::vector<std::unique_ptr<Connection>> opened;
    auto prepareReads = [this](Connection& connection) {
        sqlite3* database = connection.database;
        Statements& s = *connection.statements;
        return Prepare(database, "SELECT uid FROM users WHERE token_hash = ?1", s.findUser) &&
               Prepare(database, "SELECT id, body FROM documents WHERE collection = ?1 AND id = ?2", s.getDocument) &&
               Prepare(database, queryByScoreSql, s.queryByScore) &&
               Prepare(database, topByScoreSql, s.topByScore) &&
               Prepare(database,
                       "SELECT id, body FROM documents WHERE collection = ?1 ORDER BY avatar_id DESC, id LIMIT ?2",
                       s.queryByAvatar) &&
               Prepare(database, "SELECT COUNT(*) FROM events WHERE ?1 = '' OR name = ?1", s.countEvents);
    };
    if (sharedConnection) {
        ready = ready && prepareReads(*writer);
    } else {
        // Readers come after the writer has created and migrated the file, since a read-only
        // connection can do neither.
        for (int i = 0; ready && i < readerCount; ++i) {
            opened.push_back(Connect(path, true));
            ready = opened.back() && prepareReads(*opened.back());
        }
    }
    std::unique_ptr<Connection> checkpointer;
    if (ready && !sharedConnection) {
        // A connection of its own lets the checkpointer copy while the writer goes on committing.
        // It is opened for writing because the copy goes into the database file.
        checkpointer = Connect(path, false);
        ready = checkpointer != nullptr;
    }
    if (!ready) {
        // No reader is in the pool and no thread runs yet, so dropping the connections undoes the
        // setup. With writer null again, Open can be called once more.
        opened.clear();
        writer.reset();
        log(fmt::format("services: cannot set up the database {}", path));
        return false;
    }
    {
        std::lock_guard readersLock(readersMutex);
        // readers owns the connections; idleReaders points at those not lent out, which at the
        // start is the whole pool.
        readers = std::move(opened);
        for (auto& reader : readers) idleReaders.push_back(reader.get());
    }
    if (checkpointer) {
        // SQLite's automatic checkpoint uses this same hook, so setting it switches the automatic
        // one off for the writer.
        sqlite3_wal_hook(database, &SqliteDocumentStorage::JournalGrew, this);
        // Set before the thread starts, or the loop could find it false and leave at once.
        checkpointing = true;
        checkpointThread = std::thread(&SqliteDocumentStorage::CheckpointLoop, this, std::move(checkpointer));
    }
    std::lock_guard queueLock(queueMutex);
    // Comes last: until then writes and ranks are refused as if the storage were closed.
    accepting = true;
    return true;
}

// Shuts down step by step: new writes are refused, then the committing thread, the checkpointer,
// the readers and last the writer come to an end. The checkpoint thread is joined before
// writerMutex is taken here, because it may need that mutex for a last copy. On a storage that is
// not open the waits are met at once, so a repeated call does no harm.
void SqliteDocumentStorage::Close() {
    {
        std::unique_lock lock(queueMutex);
        accepting = false;
        // A thread committing takes what is queued before it leaves.
        committerLeft.wait(lock, [this] { return !committing; });
    }
    {
        std::lock_guard lock(checkpointMutex);
        // Changed under the mutex, so that the loop cannot miss it between testing its condition
        // and going to sleep.
        checkpointing = false;
    }
    checkpointWanted.notify_all();
    if (checkpointThread.joinable()) checkpointThread.join();
    {
        std::unique_lock lock(readersMutex);
        // Reads in flight finish on their connections first.
        readerReturned.wait(lock, [this] { return idleReaders.size() == readers.size(); });
        // The plain pointers go before their owners. A Read still waiting for a connection wakes
        // to an empty pool and fails.
        idleReaders.clear();
        readers.clear();
    }
    std::lock_guard lock(writerMutex);
    writer.reset();
    scores.Clear();
}

// SQLite calls this after a commit, on the committing thread and with writerMutex held, so it just
// leaves a note and wakes the checkpointer. A journal of 999 pages wakes nobody, one of 1000 does.
// Another result than SQLITE_OK would make the statement report an error although its commit has
// taken place.
int SqliteDocumentStorage::JournalGrew(void* self, sqlite3*, const char*, int pages) {
    auto* storage = static_cast<SqliteDocumentStorage*>(self);
    storage->journalPages = pages;
    if (pages < checkpointPages) return SQLITE_OK;
    {
        std::lock_guard lock(storage->checkpointMutex);
        storage->checkpointDue = true;
    }
    storage->checkpointWanted.notify_one();
    return SQLITE_OK;
}

// Owns its connection, which closes when the loop ends. The mutex is held while the flags are
// looked at and released for the copying; a copy still due when Close clears checkpointing is
// dropped.
void SqliteDocumentStorage::CheckpointLoop(std::unique_ptr<Connection> connection) {
    std::unique_lock lock(checkpointMutex);
    while (checkpointing) {
        checkpointWanted.wait(lock, [this] { return checkpointDue || !checkpointing; });
        if (!checkpointing) break;
        // Cleared before the copy, so that a commit landing during it can ask for another round.
        checkpointDue = false;
        // The hook takes checkpointMutex while its thread holds writerMutex. Keeping
        // checkpointMutex here while waiting for writerMutex would take the two in the opposite
        // order, and both threads could wait for each other forever.
        lock.unlock();
        // Passive: copies what no reader still needs and never holds up the writer.
        bool copied = Checkpoint(*connection);
        // Up to 7999 pages the first copy is enough. From 8000 on a second one runs with commits
        // held off, so nothing is added behind it and it can reach the end, unless a reader still
        // needs an older state.
        if (copied && journalPages >= restartPages) {
            std::lock_guard holdWrites(writerMutex);
            Checkpoint(*connection);
        }
        lock.lock();
    }
}

bool SqliteDocumentStorage::Checkpoint(Connection& connection) {
    // A passive checkpoint also returns SQLITE_OK when readers kept it from copying everything, so
    // true does not mean that the whole journal was copied.
    return sqlite3_wal_checkpoint_v2(connection.database, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
               SQLITE_OK ||
           Fail(connection.database, "copying the journal back");
}

// BEGIN IMMEDIATE takes the write lock before the version is read, so two processes opening the
// same file cannot both find the old version and run the same steps. All steps share this
// transaction, and a failure in one rolls back those before it.
bool SqliteDocumentStorage::Migrate(sqlite3* database) {
    if (!Execute(database, "BEGIN IMMEDIATE")) return false;
    int found = 0;
    bool read = Execute(database, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)") &&
                ReadVersion(database, found);
    std::string error;
    bool migrated = read && SchemaMigrations::Migrate(
                                found, sqliteSchemaSteps,
                                [this, database](const std::string& sql) { return Execute(database, sql.c_str()); },
                                error);
    if (!migrated || !Execute(database, "COMMIT")) {
        // A failed statement was already logged by Execute; this adds what the migration itself
        // has to say.
        if (!error.empty()) log("services: " + error);
        Execute(database, "ROLLBACK");
        return false;
    }
    return true;
}

// The first of three answers counts: the highest version recorded, 1 for a documents table without
// a version row, 0 for a new database. Rows 2 and 3 give 3. Migrate creates schema_version
// beforehand, as the query could not be prepared without it.
bool SqliteDocumentStorage::ReadVersion(sqlite3* database, int& version) {
    // A database of the first release has its tables and no version row.
    const char* sql = "SELECT COALESCE((SELECT MAX(version) FROM schema_version),"
                      " (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'documents'), 0)";
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(database, sql, statement)) return false;
    bool read = sqlite3_step(statement) == SQLITE_ROW;
    if (read) version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return read || Fail(database, "reading the schema version");
}

// For statements without parameters whose rows, if they return some, are of no interest.
bool SqliteDocumentStorage::Execute(sqlite3* database, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        log(fmt::format("services: database statement failed: {}", error ? error : "unknown error"));
        // SQLite allocated the message, so it goes back through sqlite3_free, which accepts null
        // as well.
        sqlite3_free(error);
        return false;
    }
    return true;
}

// A failure leaves the statement null, which can still be finalized. The -1 lets SQLite read the
// text up to its closing zero, and the persistent flag tells it that the statement is likely to be
// kept for long.
bool SqliteDocumentStorage::Prepare(sqlite3* database, const char* sql, sqlite3_stmt*& statement) {
    if (sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        log(fmt::format("services: cannot prepare a statement: {}", sqlite3_errmsg(database)));
        return false;
    }
    return true;
}

// Returns false so that callers can end in "succeeded || Fail(...)". It belongs right after the
// failing call, because the next SQLite call on the connection may replace the message.
bool SqliteDocumentStorage::Fail(sqlite3* database, const char* what) {
    log(fmt::format("services: {} failed: {}", what, database ? sqlite3_errmsg(database) : "database closed"));
    return false;
}

// Lends a connection to the function for the length of the call. A shared connection is the writer
// under its mutex, so reads and commits take turns. Otherwise an idle reader is used outside
// readersMutex: with 3 readers three reads run side by side and a fourth waits. The function must
// not call Read itself, as that would lock writerMutex twice on a shared connection.
bool SqliteDocumentStorage::Read(const char* what, const std::function<bool(Connection&)>& read) {
    if (sharedConnection) {
        std::lock_guard lock(writerMutex);
        if (!writer) return Fail(nullptr, what);
        return read(*writer);
    }
    Connection* connection = nullptr;
    {
        std::unique_lock lock(readersMutex);
        readerReturned.wait(lock, [this] { return !idleReaders.empty() || readers.empty(); });
        if (readers.empty()) return Fail(nullptr, what);
        connection = idleReaders.back();
        idleReaders.pop_back();
    }
    bool done = read(*connection);
    {
        std::lock_guard lock(readersMutex);
        idleReaders.push_back(connection);
    }
    // Wakes every waiter, because reads that need one connection and Close, which needs them all
    // back, wait on the same variable. Waking just one could pick Close while it still has to
    // wait, and the read would sleep on.
    readerReturned.notify_all();
    return done;
}

// A uid or token hash that is already in the table breaks its unique constraint, and the call
// returns false with a log line.
bool SqliteDocumentStorage::AddUser(const std::string& uid, const std::string& tokenHash) {
    std::lock_guard lock(writerMutex);
    if (!writer) return Fail(nullptr, "adding a user");
    sqlite3_stmt* statement = writer->statements->addUser;
    StatementUse use(statement);
    BindText(statement, 1, uid);
    BindText(statement, 2, tokenHash);
    return sqlite3_step(statement) == SQLITE_DONE || Fail(writer->database, "adding a user");
}

// Three answers are kept apart: the uid, an empty text when no user has this hash, and none when
// the read failed. The result of Read can be ignored because owner already tells them apart.
std::optional<std::string> SqliteDocumentStorage::FindUserByTokenHash(const std::string& tokenHash) {
    std::optional<std::string> owner;
    Read("finding a user", [&](Connection& connection) {
        sqlite3_stmt* statement = connection.statements->findUser;
        StatementUse use(statement);
        BindText(statement, 1, tokenHash);
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) owner = ColumnText(statement, 0);
        if (result == SQLITE_DONE) owner = std::string();
        return owner || Fail(connection.database, "finding a user");
    });
    return owner;
}

// Waits until the batch with this write is finished; the calling thread may be the one that
// commits it, along with writes of others. The callback can refer to the local promise because
// get() does not return before the value is set.
bool SqliteDocumentStorage::PutDocument(const std::string& collection, const StoredDocument& document,
                                        const SortKeys& keys) {
    std::promise<bool> committed;
    std::future<bool> stored = committed.get_future();
    PutDocumentThen(collection, document, keys, [&committed](bool written) { committed.set_value(written); });
    return stored.get();
}

// Queues the write and makes the caller the committing thread if there is none. If B and C arrive
// while A commits, both return at once and A stores them together in its second transaction. So
// done runs on whichever thread commits, and it may run before this call returns.
void SqliteDocumentStorage::PutDocumentThen(const std::string& collection, StoredDocument document, SortKeys keys,
                                            std::function<void(bool)> done) {
    std::unique_lock lock(queueMutex);
    if (!accepting) {
        // Released before done is called, so that the callback may use the storage again.
        lock.unlock();
        Fail(nullptr, "writing a document");
        return done(false);
    }
    queuedWrites.push_back(PendingWrite{collection, std::move(document), std::move(keys), std::move(done)});
    if (committing) return;  // that thread takes it with the next batch
    committing = true;
    CommitQueued(lock);
}

// Entered and left with queueMutex held, but released while writing, so that others can queue. The
// queue is found empty and committing cleared under one hold of the mutex: a write either gets in
// before that and is taken by this loop, or comes later and starts a round of its own.
void SqliteDocumentStorage::CommitQueued(std::unique_lock<std::mutex>& lock) {
    std::vector<PendingWrite> batch;
    while (!queuedWrites.empty()) {
        // Everything queued while the last commit ran goes into this one.
        batch.swap(queuedWrites);
        // writerMutex is taken further down, and Open takes queueMutex while it holds writerMutex,
        // so the two must not be held here in the opposite order.
        lock.unlock();
        try {
            CommitWrites(batch);
        } catch (const std::exception& exception) {
            // Out of memory or alike: these writes are answered as failed, and the next ones are still taken.
            log(fmt::format("services: writing documents failed: {}", exception.what()));
            for (PendingWrite& write : batch) write.stored = false;
        }
        // Called without a lock but while committing is still true. A callback that puts another
        // document only queues it for the next turn, instead of starting a commit inside this one,
        // and Close waits until the callbacks have returned.
        for (PendingWrite& write : batch) write.done(write.stored);
        // Destroys the callbacks outside the mutex and leaves an empty vector to swap into the
        // queue.
        batch.clear();
        lock.lock();
    }
    committing = false;
    committerLeft.notify_all();
}

// Stores a batch in one transaction and then brings the memory in line with the table. A document
// that fails keeps its own flag false while the loop goes on; without a writer or a begun
// transaction the flags stay false for the whole batch.
void SqliteDocumentStorage::CommitWrites(std::vector<PendingWrite>& writes) {
    std::lock_guard lock(writerMutex);
    sqlite3* database = writer ? writer->database : nullptr;
    if (!database) {
        Fail(nullptr, "writing a document");
        return;
    }
    Statements& s = *writer->statements;
    if (!Step(database, s.begin, "starting a transaction")) return;
    // A document written twice in one batch is looked up in the table the second time: the index in memory
    // changes only after the commit.
    std::unordered_set<std::string_view> written;
    // One time for the batch's "updated", in seconds as strftime('%s') gives it.
    std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    for (PendingWrite& write : writes) {
        // The first write of an id gives false, a second one true. Ids are compared without their
        // collection, so the same id in two collections costs a table lookup and nothing more. The
        // views point into the batch, which must not be resized during the loop.
        bool again = !written.insert(write.document.id).second;
        write.stored = WriteDocument(database, s, write, again, now);
        // A row gone from under the index in memory (removed by hand) is written anew from what the table holds.
        if (write.stored && !again && sqlite3_changes(database) == 0) {
            // Suppose memory still has score 10 for the document: an update is chosen, matches no
            // row and changes 0. This second call reads the table, finds nothing and inserts.
            write.stored = WriteDocument(database, s, write, true, now);
        }
    }
    if (!Step(database, s.commit, "committing")) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN IMMEDIATE would then
        // be refused.
        Step(database, s.rollback, "rolling back");
        for (PendingWrite& write : writes) write.stored = false;
        return;
    }
    bool boardChanged = false;
    for (PendingWrite& write : writes) {
        // Goes through the batch in the order of writing, so for a document written twice the
        // later keys remain. Failed writes are left out, or memory would hold keys the table does
        // not have.
        if (write.stored && scores.Set(write.collection, write.document.id, write.keys.score, write.keys.avatarId)) {
            boardChanged = true;
        }
    }
    // Bumped after the commit: whoever reads the new number reads the new documents.
    if (boardChanged) leaderboardVersion.fetch_add(1);
}

// The insert and the four updates number their parameters alike, so one set of bindings fits
// whichever statement is chosen. A new column needs the same number in all five.
bool SqliteDocumentStorage::WriteDocument(sqlite3* database, Statements& s, const PendingWrite& write,
                                          bool readStoredKeys, std::int64_t now) {
    sqlite3_stmt* statement = nullptr;
    if (!ChooseWrite(database, s, write, readStoredKeys, statement)) return false;
    StatementUse use(statement);
    BindText(statement, 1, write.collection);
    BindText(statement, 2, write.document.id);
    BindText(statement, 3, write.document.body);
    // Bound even for an update that does not set the score: SQLite accepts an index up to the
    // highest one in the statement, here ?8. The same goes for the avatar id.
    BindOptional(statement, 4, write.keys.score);
    BindOptional(statement, 5, write.keys.avatarId);
    BindOptionalText(statement, 6, write.keys.displayName);
    BindOptionalText(statement, 7, write.keys.country);
    sqlite3_bind_int64(statement, 8, now);
    return sqlite3_step(statement) == SQLITE_DONE || Fail(database, "writing a document");
}

// An update names only the indexed columns whose values change: SQLite rewrites the index entries of every
// column a statement sets, even to the same value.
bool SqliteDocumentStorage::PrepareUpdates(sqlite3* database, Statements& s) {
    // The index is the number KeysChanged returns: 0 sets neither column, 1 adds score, 2 adds
    // avatar_id and 3 adds both.
    for (int changes = 0; changes < 4; ++changes) {
        std::string sql = fmt::format(
            "UPDATE documents SET body = ?3, display_name = ?6, country = ?7,"
            " updated = ?8{}{} WHERE collection = ?1 AND id = ?2",
            changes & 1 ? ", score = ?4" : "", changes & 2 ? ", avatar_id = ?5" : "");
        if (!Prepare(database, sql.c_str(), s.updateDocument[changes])) return false;
    }
    return true;
}

// Picks the insert or one of the updates but neither binds nor runs it. With stored keys 10 and 3
// and written keys 10 and 4, KeysChanged gives 2, so the score index is left alone. readStoredKeys
// goes past the memory when its keys may not match the table.
bool SqliteDocumentStorage::ChooseWrite(sqlite3* database, Statements& s, const PendingWrite& write,
                                        bool readStoredKeys, sqlite3_stmt*& chosen) {
    // A scored document's keys are known in memory; others (new, unscored) are read.
    std::optional<SortKeys> known;
    if (!readStoredKeys) known = scores.KeysOf(write.collection, write.document.id);
    if (known) {
        chosen = s.updateDocument[KeysChanged(known->score, known->avatarId, write.keys)];
        return true;
    }
    sqlite3_stmt* statement = s.storedKeys;
    // Resets the lookup on return, before the caller runs the chosen statement on the same
    // connection.
    StatementUse use(statement);
    BindText(statement, 1, write.collection);
    BindText(statement, 2, write.document.id);
    int result = sqlite3_step(statement);
    if (result == SQLITE_DONE) {
        chosen = s.insertDocument;
        return true;
    }
    if (result != SQLITE_ROW) return Fail(database, "writing a document");
    chosen = s.updateDocument[KeysChanged(ColumnOptional(statement, 0), ColumnOptional(statement, 1), write.keys)];
    return true;
}

// Runs a statement that takes no parameters and gives no rows, and resets it so that the next
// batch can use it again.
bool SqliteDocumentStorage::Step(sqlite3* database, sqlite3_stmt* statement, const char* what) {
    StatementUse use(statement);
    return sqlite3_step(statement) == SQLITE_DONE || Fail(database, what);
}

// The collection is ignored: one counter serves them all, so a change in another collection can
// also make a caller rebuild its leaderboard.
std::optional<std::uint64_t> SqliteDocumentStorage::LeaderboardVersion(const std::string&) {
    return leaderboardVersion.load();
}

// Fills the memory from the table when the storage opens. Documents without a score are left out,
// which is why ChooseWrite has to look those up in the table.
bool SqliteDocumentStorage::LoadScores(sqlite3* database) {
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(database, "SELECT collection, id, score, avatar_id FROM documents WHERE score IS NOT NULL",
                 statement)) {
        return false;
    }
    scores.Clear();
    int result;
    // The loop ends on SQLITE_DONE and on an error alike. The last result is kept so that a table
    // read only in part is not taken for a complete one.
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        scores.Set(ColumnText(statement, 0), ColumnText(statement, 1), sqlite3_column_int64(statement, 2),
                   ColumnOptional(statement, 3));
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE || Fail(database, "reading the scores");
}

// True with found empty means that there is no such document; false means that the read failed.
bool SqliteDocumentStorage::GetDocument(const std::string& collection, const std::string& id,
                                        std::optional<StoredDocument>& found) {
    found.reset();
    return Read("reading a document", [&](Connection& connection) {
        sqlite3_stmt* statement = connection.statements->getDocument;
        StatementUse use(statement);
        BindText(statement, 1, collection);
        BindText(statement, 2, id);
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) found = StoredDocument{ColumnText(statement, 0), ColumnText(statement, 1)};
        return result == SQLITE_ROW || result == SQLITE_DONE || Fail(connection.database, "reading a document");
    });
}

// Rows read before a failure stay in documents, so the list counts only when the call returns
// true. The limit goes to SQLite unchecked, and a negative one means no limit there.
bool SqliteDocumentStorage::QueryDocuments(const std::string& collection, SortField field, int limit,
                                           std::vector<StoredDocument>& documents) {
    documents.clear();
    return Read("querying documents", [&](Connection& connection) {
        Statements& s = *connection.statements;
        sqlite3_stmt* statement = field == SortField::score ? s.queryByScore : s.queryByAvatar;
        StatementUse use(statement);
        BindText(statement, 1, collection);
        sqlite3_bind_int(statement, 2, limit);
        int result;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            documents.push_back(StoredDocument{ColumnText(statement, 0), ColumnText(statement, 1)});
        }
        return result == SQLITE_DONE || Fail(connection.database, "querying documents");
    });
}

bool SqliteDocumentStorage::TopByScore(const std::string& collection, int limit,
                                       std::vector<ScoredDocument>& documents) {
    documents.clear();
    return Read("reading the leaderboard", [&](Connection& connection) {
        sqlite3_stmt* statement = connection.statements->topByScore;
        StatementUse use(statement);
        BindText(statement, 1, collection);
        sqlite3_bind_int(statement, 2, limit);
        int result;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            // The column numbers follow the select list of topByScoreSql: id, score, avatar id,
            // display name, country. A change there has to be made here too. NULL fields come out
            // as none, not as 0 or an empty text.
            documents.push_back(ScoredDocument{
                ColumnText(statement, 0),
                SortKeys{ColumnOptional(statement, 1), ColumnOptional(statement, 2), ColumnOptionalText(statement, 3),
                         ColumnOptionalText(statement, 4)}});
        }
        return result == SQLITE_DONE || Fail(connection.database, "reading the leaderboard");
    });
}

// Needs no database connection. A write is counted once its batch has been committed and copied
// into memory, not while it is queued. The test of accepting is what tells a closed storage, whose
// memory is empty, from an open one that has no rank for this id.
bool SqliteDocumentStorage::RankByScore(const std::string& collection, const std::string& id,
                                        std::optional<ScoreRank>& found) {
    {
        std::lock_guard lock(queueMutex);
        if (!accepting) return Fail(nullptr, "ranking a document");
    }
    found = scores.RankOf(collection, id);
    return true;
}

std::string SqliteDocumentStorage::QueryPlans(const std::string& collection, const std::string& id) {
    // Remains the answer when Read finds no open connection and so does not call the function.
    std::string plans = "database closed";
    Read("explaining the queries", [&](Connection& connection) {
        plans.clear();
        const std::pair<const char*, const char*> queries[] = {{"top 100 by score", topByScoreSql},
                                                               {"rank by score", rankByScoreSql}};
        for (auto [title, sql] : queries) {
            sqlite3_stmt* statement = nullptr;
            if (!Prepare(connection.database, fmt::format("EXPLAIN QUERY PLAN {}", sql).c_str(), statement)) {
                plans = "cannot explain";
                return false;
            }
            BindText(statement, 1, collection);
            // Compares the pointers, not the text, which works because the array holds the
            // constants themselves. The second parameter is a limit for the one query and an id
            // for the other, so each needs its own binding.
            if (sql == topByScoreSql) {
                sqlite3_bind_int(statement, 2, 100);
            } else {
                BindText(statement, 2, id);
            }
            // The steps of a plan follow its title, indented; EXPLAIN QUERY PLAN has their
            // readable text in column 3.
            plans += fmt::format("{}:\n", title);
            while (sqlite3_step(statement) == SQLITE_ROW) plans += fmt::format("  {}\n", ColumnText(statement, 3));
            sqlite3_finalize(statement);
        }
        return true;
    });
    return plans;
}

// An event that cannot be stored takes back those before it: when the third of five fails, none of
// them stays. writerMutex is held throughout, because document batches use the same connection and
// SQLite allows no transaction inside another.
bool SqliteDocumentStorage::AddEvents(const std::vector<StoredEvent>& events) {
    std::lock_guard lock(writerMutex);
    if (!writer) return Fail(nullptr, "storing events");
    sqlite3* database = writer->database;
    if (!Execute(database, "BEGIN IMMEDIATE")) return false;
    sqlite3_stmt* statement = writer->statements->addEvent;
    for (const StoredEvent& event : events) {
        // Lives for one turn of the loop, since a statement that was stepped has to be reset
        // before new values can be bound.
        StatementUse use(statement);
        BindText(statement, 1, event.name);
        BindText(statement, 2, event.parameters);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            Fail(database, "storing events");
            Execute(database, "ROLLBACK");
            return false;
        }
    }
    return Execute(database, "COMMIT");
}

// Returns -1 when the count could not be read, so that a failure does not look like zero events.
std::int64_t SqliteDocumentStorage::CountEvents(const std::string& name) {
    std::int64_t count = -1;
    Read("counting events", [&](Connection& connection) {
        sqlite3_stmt* statement = connection.statements->countEvents;
        StatementUse use(statement);
        BindText(statement, 1, name);
        if (sqlite3_step(statement) != SQLITE_ROW) return Fail(connection.database, "counting events");
        count = sqlite3_column_int64(statement, 0);
        return true;
    });
    return count;
}

}  // namespace services_server
