/*
 * Keeps users, documents and events in PostgreSQL through libpq, over a small pool of connections
 * shared between threads. Open makes the first connection, migrates the schema, prepares the
 * statements and opens the pool. The data methods go through Run, which takes a slot with Acquire,
 * gets a working connection from Ready, executes a prepared statement and gives the slot back with
 * Release. The pool's mutex guards the idle list, the leased count and the open flag, but is not
 * held while a request talks to the server. Broken connections are replaced when they are next
 * used.
 */
#include "server/PostgresDocumentStorage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "server/SchemaMigrations.h"

namespace services_server {

namespace {

// Taken around the migration, so that processes starting together on a new database create its tables once.
const char* const migrationLock = "SELECT pg_advisory_xact_lock(7461021)";

// Ids and collections compare bytewise ("C"), as in SQLite, whatever the database's locale: ties keep one order.
const SchemaStep postgresSchemaSteps[] = {
    {1,
     {"CREATE TABLE IF NOT EXISTS users ("
      " uid text COLLATE \"C\" PRIMARY KEY,"
      " token_hash text NOT NULL UNIQUE,"
      " created bigint NOT NULL)",
      "CREATE TABLE IF NOT EXISTS documents ("
      " collection text COLLATE \"C\" NOT NULL,"
      " id text COLLATE \"C\" NOT NULL,"
      " body text NOT NULL,"
      " score bigint,"
      " avatar_id bigint,"
      " updated bigint NOT NULL,"
      " PRIMARY KEY (collection, id))",
      // Documents without the field sort last, as in SQLite (PostgreSQL's descending order puts nulls first).
      "CREATE INDEX IF NOT EXISTS documents_by_score ON documents (collection, score DESC NULLS LAST, id)",
      "CREATE INDEX IF NOT EXISTS documents_by_avatar ON documents (collection, avatar_id DESC NULLS LAST, id)",
      "CREATE TABLE IF NOT EXISTS events ("
      " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
      " name text NOT NULL,"
      " parameters text NOT NULL,"
      " received bigint NOT NULL)"}},
    // Counts kept by triggers, so that a rank need not count documents one by one: the scored documents per
    // collection, and how many hold each score.
    {2,
     {"CREATE TABLE IF NOT EXISTS document_counts ("
      " collection text COLLATE \"C\" PRIMARY KEY,"
      " scored bigint NOT NULL)",
      "CREATE TABLE IF NOT EXISTS score_counts ("
      " collection text COLLATE \"C\" NOT NULL,"
      " score bigint NOT NULL,"
      " documents bigint NOT NULL,"
      " PRIMARY KEY (collection, score))"
      // Room on each page, so that a count's new version stays beside the old one (no index entry to add).
      " WITH (fillfactor = 50)",
      "INSERT INTO document_counts (collection, scored)"
      " SELECT collection, count(*) FROM documents WHERE score IS NOT NULL GROUP BY collection"
      " ON CONFLICT (collection) DO UPDATE SET scored = excluded.scored",
      "INSERT INTO score_counts (collection, score, documents)"
      " SELECT collection, score, count(*) FROM documents WHERE score IS NOT NULL GROUP BY collection, score"
      " ON CONFLICT (collection, score) DO UPDATE SET documents = excluded.documents",
      // A document moving between scores locks the lower score's row first, so that two documents passing each
      // other the other way round wait rather than deadlock. The collection's row is only touched when a
      // document gains or loses its score, not by every new best score.
      "CREATE OR REPLACE FUNCTION count_scored_documents() RETURNS trigger LANGUAGE plpgsql AS $$"
      " DECLARE"
      "  old_score bigint := CASE WHEN TG_OP <> 'INSERT' THEN OLD.score END;"
      "  new_score bigint := CASE WHEN TG_OP <> 'DELETE' THEN NEW.score END;"
      "  owner text := CASE WHEN TG_OP = 'DELETE' THEN OLD.collection ELSE NEW.collection END;"
      "  gained bigint := (new_score IS NOT NULL)::int - (old_score IS NOT NULL)::int;"
      " BEGIN"
      "  IF old_score IS NOT NULL AND (new_score IS NULL OR old_score < new_score) THEN"
      "   UPDATE score_counts SET documents = documents - 1 WHERE collection = owner AND score = old_score;"
      "   old_score := NULL;"
      "  END IF;"
      "  IF new_score IS NOT NULL THEN"
      "   INSERT INTO score_counts (collection, score, documents) VALUES (owner, new_score, 1)"
      "   ON CONFLICT (collection, score) DO UPDATE SET documents = score_counts.documents + 1;"
      "  END IF;"
      "  IF old_score IS NOT NULL THEN"
      "   UPDATE score_counts SET documents = documents - 1 WHERE collection = owner AND score = old_score;"
      "  END IF;"
      "  IF gained <> 0 THEN"
      "   INSERT INTO document_counts (collection, scored) VALUES (owner, gained)"
      "   ON CONFLICT (collection) DO UPDATE SET scored = document_counts.scored + gained;"
      "  END IF;"
      "  RETURN NULL;"
      " END $$",
      "CREATE OR REPLACE TRIGGER documents_scored_insert AFTER INSERT ON documents FOR EACH ROW"
      " WHEN (NEW.score IS NOT NULL) EXECUTE FUNCTION count_scored_documents()",
      "CREATE OR REPLACE TRIGGER documents_scored_update AFTER UPDATE OF score ON documents FOR EACH ROW"
      " WHEN (OLD.score IS DISTINCT FROM NEW.score) EXECUTE FUNCTION count_scored_documents()",
      "CREATE OR REPLACE TRIGGER documents_scored_delete AFTER DELETE ON documents FOR EACH ROW"
      " WHEN (OLD.score IS NOT NULL) EXECUTE FUNCTION count_scored_documents()",
      // The documents ahead of $2: those of higher scores, summed over a range of score_counts, then those of the
      // same score with lower ids, counted on a range of documents_by_score. Index ranges only: the planner
      // may not fall back to reading a whole table.
      "CREATE OR REPLACE FUNCTION rank_by_score(text, text)"
      " RETURNS TABLE (own_score bigint, own_rank bigint, scored_total bigint)"
      " LANGUAGE sql STABLE SET enable_seqscan = off SET enable_bitmapscan = off AS $$"
      " SELECT own.score,"
      " coalesce((SELECT sum(documents) FROM score_counts WHERE collection = $1 AND score > own.score), 0)::bigint"
      " + (SELECT count(*) FROM documents WHERE collection = $1 AND score = own.score AND id < $2) + 1,"
      " (SELECT scored FROM document_counts WHERE collection = $1)"
      " FROM documents AS own WHERE own.collection = $1 AND own.id = $2 AND own.score IS NOT NULL $$"}},
    // The leaderboard's text fields in columns beside the score, so that the leaderboard reads no document text.
    {3,
     {"ALTER TABLE documents ADD COLUMN IF NOT EXISTS display_name text",
      "ALTER TABLE documents ADD COLUMN IF NOT EXISTS country text",
      "UPDATE documents SET"
      " display_name = CASE WHEN json_typeof(body::json -> 'displayName') = 'string'"
      "  THEN body::json ->> 'displayName' END,"
      " country = CASE WHEN json_typeof(body::json -> 'country') = 'string' THEN body::json ->> 'country' END"}},
};

// Prepared statements belong to one server session, so each new connection has to prepare the
// whole set again.
struct PreparedStatement {
    const char* name;
    const char* sql;
};

// Run finds a statement by its name, so a name passed to it must stand in this table. The
// parameters and result columns are matched by position: changing an order here means changing the
// method that uses it. The tables and the rank_by_score function must exist before these are
// prepared.
const PreparedStatement preparedStatements[] = {
    {"add_user", "INSERT INTO users (uid, token_hash, created) VALUES ($1, $2, extract(epoch FROM now())::bigint)"},
    {"find_user", "SELECT uid FROM users WHERE token_hash = $1"},
    {"put_document",
     "INSERT INTO documents (collection, id, body, score, avatar_id, display_name, country, updated)"
     " VALUES ($1, $2, $3, $4, $5, $6, $7, extract(epoch FROM now())::bigint)"
     " ON CONFLICT (collection, id) DO UPDATE SET body = excluded.body, score = excluded.score,"
     " avatar_id = excluded.avatar_id, display_name = excluded.display_name, country = excluded.country,"
     " updated = excluded.updated"},
    {"get_document", "SELECT id, body FROM documents WHERE collection = $1 AND id = $2"},
    {"query_by_score",
     "SELECT id, body FROM documents WHERE collection = $1 ORDER BY score DESC NULLS LAST, id LIMIT $2"},
    {"top_by_score",
     "SELECT id, score, avatar_id, display_name, country FROM documents"
     " WHERE collection = $1 AND score IS NOT NULL ORDER BY score DESC NULLS LAST, id LIMIT $2"},
    {"query_by_avatar",
     "SELECT id, body FROM documents WHERE collection = $1 ORDER BY avatar_id DESC NULLS LAST, id LIMIT $2"},
    {"rank_by_score", "SELECT own_score, own_rank, scored_total FROM rank_by_score($1, $2)"},
    // One statement for the whole batch: it lands whole or not at all.
    {"add_events",
     "INSERT INTO events (name, parameters, received)"
     " SELECT e->>'name', e->>'parameters', extract(epoch FROM now())::bigint FROM json_array_elements($1::json) AS e"},
    {"count_events", "SELECT count(*) FROM events WHERE $1::text = '' OR name = $1::text"},
};

// libpq's messages end in a line break and may hold several lines and tabs; a log line wants one line.
std::string OneLine(const char* message) {
    // Runs of blanks and control characters become one space, and none is kept at either end:
    // "ERROR:  no\n\tline\n" gives "ERROR: no line".
    std::string text;
    for (const char* c = message ? message : ""; *c; ++c) {
        // Without the cast, bytes of UTF-8 letters would be negative where char is signed, and
        // would count as spaces.
        bool space = static_cast<unsigned char>(*c) < 0x20 || *c == ' ';
        if (space && (text.empty() || text.back() == ' ')) continue;
        text.push_back(space ? ' ' : *c);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "unknown error" : text;
}

// Expects a result in text format. A NULL column reads as an empty text and so gives 0, which is
// why nullable columns go through OptionalInteger.
std::int64_t Integer(pg_result* result, int row, int column) {
    const char* text = PQgetvalue(result, row, column);
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result, row, column), value);
    return value;
}

// Copies the bytes, so the string outlives the result it came from.
std::string Text(pg_result* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column), static_cast<size_t>(PQgetlength(result, row, column)));
}

// Keeps NULL apart from 0, since a document with a score of 0 is ranked and one without a score is
// not.
std::optional<std::int64_t> OptionalInteger(pg_result* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return std::nullopt;
    return Integer(result, row, column);
}

std::optional<std::string> OptionalString(pg_result* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return std::nullopt;
    return Text(result, row, column);
}

// The way back for a nullable number: 42 becomes "42", and no value stays empty, which Run turns
// into a null pointer and libpq sends as SQL NULL.
std::optional<std::string> OptionalText(const std::optional<std::int64_t>& value) {
    if (!value) return std::nullopt;
    return std::to_string(*value);
}

// Replaces libpq's default processor, which prints to standard error, for instance a notice for
// each CREATE TABLE IF NOT EXISTS that finds its table.
void IgnoreNotice(void*, const char*) {}

}  // namespace

// libpq allocates results itself, so they must be freed with PQclear and not with delete.
void PostgresDocumentStorage::ResultDeleter::operator()(pg_result* result) const {
    PQclear(result);
}

// At least one connection is allowed. With 0, losing the connection that Open made would leave
// Acquire with neither an idle one nor room for a new one, and it would wait until Close.
PostgresDocumentStorage::PostgresDocumentStorage(LogSink log, int connectionCount)
    : log(std::move(log)), connectionCount(std::max(1, connectionCount)) {}

// Blocks like Close until the leased connections are back.
PostgresDocumentStorage::~PostgresDocumentStorage() {
    Close();
}

// Tells a connection string from other text without connecting. The two URI prefixes are enough on
// their own; anything else needs an equals sign and must parse as libpq keywords. So "host=db
// dbname=game" is an address, while "data/game.db" is not, and neither is "a=b", whose keyword
// libpq does not know.
bool PostgresDocumentStorage::IsAddress(const std::string& text) {
    if (text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0) return true;
    if (text.find('=') == std::string::npos) return false;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.c_str(), &error);
    // The parser allocates its error text, which is freed here whether or not it was set.
    PQfreemem(error);
    if (!options) return false;
    PQconninfoFree(options);
    return true;
}

// Names the database for log lines. Only the keywords listed below are shown, so a password in the
// string stays out of the log, and so does any option not on the list.
std::string PostgresDocumentStorage::Describe(const std::string& address) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
    PQfreemem(error);
    // The text itself is not repeated, because it may hold a password that could not be told
    // apart.
    if (!options) return "(an unreadable connection string)";
    std::string text;
    // libpq returns its whole option table, ended by an entry with a null keyword; options the
    // string did not set have no value and are skipped.
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        std::string keyword = option->keyword;
        bool shown = keyword == "host" || keyword == "hostaddr" || keyword == "port" || keyword == "dbname" ||
                     keyword == "user" || keyword == "service";
        if (!shown || !option->val || !*option->val) continue;
        text += fmt::format("{}{}={}", text.empty() ? "" : " ", keyword, option->val);
    }
    PQconninfoFree(options);
    return text.empty() ? "(libpq's defaults)" : text;
}

// A second call while open succeeds and keeps the first address. On failure the connection is
// finished and the pool stays closed, so Open may be called again.
bool PostgresDocumentStorage::Open(const std::string& connectionString) {
    {
        std::lock_guard lock(poolMutex);
        if (open) return true;
        // Connect reads the address from this member, now and whenever a lost connection is
        // replaced, so it must be set before the first attempt.
        address = connectionString;
    }
    std::string why;
    pg_conn* connection = Connect(why);
    if (!connection) {
        log(fmt::format("services: cannot reach the PostgreSQL database {}: {}", Describe(connectionString), why));
        return false;
    }
    // The migration comes first, because the server checks each prepared statement against the
    // tables and functions that exist.
    if (!Migrate(connection) || !PrepareStatements(connection, why)) {
        PQfinish(connection);
        // why is still empty when the migration failed, as that has logged its own reason; the
        // message then ends without a colon.
        log(fmt::format("services: cannot set up the PostgreSQL database {}{}{}", Describe(connectionString),
                        why.empty() ? "" : ": ", why));
        return false;
    }
    std::lock_guard lock(poolMutex);
    // The pool starts with this one connection; Ready makes the others when requests overlap.
    idle.push_back(connection);
    open = true;
    return true;
}

// Clearing open first turns new requests away, then the wait lets the leased connections come back
// before the idle ones are finished. Threads waiting in Acquire need no wake-up from here: they
// wait only while every slot is leased, so a Release will follow and notify them.
void PostgresDocumentStorage::Close() {
    std::unique_lock lock(poolMutex);
    open = false;
    connectionReturned.wait(lock, [this] { return leased == 0; });
    for (pg_conn* connection : idle) PQfinish(connection);
    idle.clear();
}

// Returns a connection that the caller owns, or null with the reason in why. Statements are not
// prepared yet.
pg_conn* PostgresDocumentStorage::Connect(std::string& why) {
    // The caller's string comes after our defaults, so its own connect_timeout wins.
    const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {"5", "tofuhop-services", address.c_str(), nullptr};
    // The last argument lets the dbname value be a whole connection string instead of a plain
    // database name.
    pg_conn* connection = PQconnectdbParams(keywords, values, 1);
    // Null means libpq could not even allocate the connection. A failed attempt still returns an
    // object, which holds the message and must be finished.
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        why = connection ? OneLine(PQerrorMessage(connection)) : "out of memory";
        PQfinish(connection);
        return nullptr;
    }
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    // A statement stuck behind a lock must not hold a request worker longer than a client waits.
    if (!Execute(connection, "SET statement_timeout = 5000")) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        why = OneLine(PQerrorMessage(connection));
        PQfinish(connection);
        return nullptr;
    }
    return connection;
}

bool PostgresDocumentStorage::PrepareStatements(pg_conn* connection, std::string& why) {
    for (const PreparedStatement& statement : preparedStatements) {
        // No parameter types are given, so the server infers them from their use: the limit is
        // sent as text and still read as a number.
        Result prepared(PQprepare(connection, statement.name, statement.sql, 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            why = fmt::format("cannot prepare {}: {}", statement.name, OneLine(PQerrorMessage(connection)));
            return false;
        }
    }
    return true;
}

// The exchange returns the old value, so when many requests fail together only the one that turns
// the flag from true to false logs. Ready sets it back.
void PostgresDocumentStorage::Unreachable(const std::string& why) {
    if (!reachable.exchange(false)) return;
    log(fmt::format("services: the database is unreachable ({}); answering 503 until it is back", why));
}

// Runs plain SQL and logs a failure itself, so callers only pass the result on. Statements without
// rows end in COMMAND_OK and a SELECT in TUPLES_OK; a null result counts as a failure.
bool PostgresDocumentStorage::Execute(pg_conn* connection, const std::string& sql) {
    Result result(PQexec(connection, sql.c_str()));
    ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    log(fmt::format("services: database statement failed: {}", OneLine(PQerrorMessage(connection))));
    return false;
}

// Runs in one transaction, so the schema steps land together or not at all. The timeout is lifted
// before the lock is requested, since waiting for another process's migration may itself take
// long. Commit or rollback ends both the lock and the lifted timeout.
bool PostgresDocumentStorage::Migrate(pg_conn* connection) {
    if (!Execute(connection, "BEGIN")) return false;
    // A migration filling a new table from a large one may take longer than a request may.
    bool ready = Execute(connection, "SET LOCAL statement_timeout = 0") && Execute(connection, migrationLock) &&
                 Execute(connection, "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    int found = 0;
    if (ready) {
        // Read only once the lock is held, so a process that waited sees the version the other one
        // committed. An empty table gives 0.
        Result version(PQexec(connection, "SELECT coalesce(max(version), 0) FROM schema_version"));
        ready = PQresultStatus(version.get()) == PGRES_TUPLES_OK && PQntuples(version.get()) == 1;
        if (ready) found = static_cast<int>(Integer(version.get(), 0, 0));
    }
    std::string error;
    // The callback uses this same connection, which keeps the steps inside the transaction.
    ready = ready && SchemaMigrations::Migrate(found, postgresSchemaSteps,
                                               [&](const std::string& sql) { return Execute(connection, sql); }, error);
    if (!ready || !Execute(connection, "COMMIT")) {
        if (!error.empty()) log("services: " + error);
        // Without the rollback the connection would stay in its failed transaction.
        Execute(connection, "ROLLBACK");
        return false;
    }
    return true;
}

// Takes one of connectionCount slots, waiting while all are leased; false means the pool is
// closed. Idle and leased connections together never exceed the count: with a count of 2, none
// idle and one leased, the caller gets a null connection and the second slot, and the next caller
// waits. Each success needs one Release, even if no connection came of it, or Close would wait
// forever.
bool PostgresDocumentStorage::Acquire(pg_conn*& connection) {
    std::unique_lock lock(poolMutex);
    connectionReturned.wait(lock, [this] { return !open || !idle.empty() || leased < connectionCount; });
    if (!open) return false;
    ++leased;
    connection = nullptr;  // none idle: the caller makes a new one, outside the lock
    if (!idle.empty()) {
        connection = idle.back();
        idle.pop_back();
    }
    return true;
}

// A null connection gives back the slot alone, so a later Acquire may make a new connection in its
// place.
void PostgresDocumentStorage::Release(pg_conn* connection) {
    std::lock_guard lock(poolMutex);
    --leased;
    if (connection) idle.push_back(connection);
    // Close waits on the same condition as Acquire, so waking a single thread might wake the wrong
    // one.
    connectionReturned.notify_all();
}

// Takes over the connection and returns it, a replacement or null; the caller must go on with the
// returned pointer, since the old one may be finished.
pg_conn* PostgresDocumentStorage::Ready(pg_conn* connection) {
    if (connection) {
        // Reads what the server sent meanwhile: a server that restarted has said goodbye, and the status shows it.
        PQconsumeInput(connection);
        // An idle connection must also be outside any transaction, or the next statement would
        // join one left open or already failed.
        if (PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE) return connection;
        PQfinish(connection);
    }
    std::string why;
    connection = Connect(why);
    // A connection that cannot prepare the statements is of no use to Run, so it counts as
    // unreachable too.
    if (connection && !PrepareStatements(connection, why)) {
        PQfinish(connection);
        connection = nullptr;
    }
    if (!connection) {
        Unreachable(why);
    } else if (!reachable.exchange(true)) {
        log("services: the database is reachable again");
    }
    return connection;
}

// Returns the rows or the success of one prepared statement, and null for every failure, which has
// then been logged or reported through Unreachable. Suppose the server restarts during a read: the
// first attempt finds the connection broken, Ready replaces it, and the second attempt runs the
// statement again. If that fails as well, the request fails.
PostgresDocumentStorage::Result PostgresDocumentStorage::Run(const char* what, const char* statement,
                                                             const Parameters& parameters, Retry retry) {
    std::vector<const char*> values;
    // These pointers refer into parameters, which must stay unchanged until the statement has run.
    for (const auto& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
    pg_conn* connection = nullptr;
    if (!Acquire(connection)) {
        log(fmt::format("services: {} failed: the database is closed", what));
        return nullptr;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        connection = Ready(connection);
        if (!connection) break;
        // Null lengths and formats mean text parameters, and the final 0 asks for text results,
        // which Integer and Text rely on.
        Result result(PQexecPrepared(connection, statement, static_cast<int>(values.size()), values.data(), nullptr,
                                     nullptr, 0));
        ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            // The result no longer needs its connection, so another request may use that while the
            // caller reads the rows.
            Release(connection);
            return result;
        }
        std::string why = OneLine(PQerrorMessage(connection));
        // The connection still works, so the server refused this statement, for a duplicate key or
        // a timeout for example. Repeating it is not tried.
        if (PQstatus(connection) == CONNECTION_OK) {
            log(fmt::format("services: {} failed: {}", what, why));
            break;
        }
        Unreachable(why);
        // The statement may have taken effect before the connection broke, so one that must not
        // run twice stops here.
        if (retry == Retry::no) break;
    }
    // A broken connection goes back to the idle list as it is; the next Ready notices its state
    // and replaces it.
    Release(connection);
    return nullptr;
}

// Not retried: if the first insert had landed, the second would hit the primary key and report
// failure for a user who exists. False therefore covers a duplicate uid or token hash as well as a
// lost database.
bool PostgresDocumentStorage::AddUser(const std::string& uid, const std::string& tokenHash) {
    return Run("adding a user", "add_user", {uid, tokenHash}, Retry::no) != nullptr;
}

// Keeps two kinds of failure apart: no value means the database could not answer, an empty string
// that no user has this token hash.
std::optional<std::string> PostgresDocumentStorage::FindUserByTokenHash(const std::string& tokenHash) {
    Result result = Run("finding a user", "find_user", {tokenHash}, Retry::onLostConnection);
    if (!result) return std::nullopt;
    return PQntuples(result.get()) > 0 ? Text(result.get(), 0, 0) : std::string();
}

// Inserts the document or replaces the row with the same collection and id. An absent sort key is
// stored as NULL and so clears an earlier one; when the score changes, the triggers adjust the
// counts that ranks are computed from.
bool PostgresDocumentStorage::PutDocument(const std::string& collection, const StoredDocument& document,
                                          const SortKeys& keys) {
    // Replacing a document with the same content twice leaves it as once, so a lost answer may be retried.
    return Run("writing a document", "put_document",
               {collection, document.id, document.body, OptionalText(keys.score), OptionalText(keys.avatarId),
                keys.displayName, keys.country},
               Retry::onLostConnection) != nullptr;
}

// The return value tells only whether the database answered: true with nothing in found means
// there is no such document. found is cleared first, so a failure leaves no earlier document
// behind.
bool PostgresDocumentStorage::GetDocument(const std::string& collection, const std::string& id,
                                          std::optional<StoredDocument>& found) {
    found.reset();
    Result result = Run("reading a document", "get_document", {collection, id}, Retry::onLostConnection);
    if (!result) return false;
    if (PQntuples(result.get()) > 0) found = StoredDocument{Text(result.get(), 0, 0), Text(result.get(), 0, 1)};
    return true;
}

// Documents without the sort field are returned too, after those that have it. Equal values are
// ordered by id, so the same data gives the same order.
bool PostgresDocumentStorage::QueryDocuments(const std::string& collection, SortField field, int limit,
                                             std::vector<StoredDocument>& documents) {
    documents.clear();
    // Every field other than score is served by the avatar order, so a new SortField needs its own
    // statement here.
    const char* statement = field == SortField::score ? "query_by_score" : "query_by_avatar";
    Result result = Run("querying documents", statement, {collection, std::to_string(limit)}, Retry::onLostConnection);
    if (!result) return false;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        documents.push_back(StoredDocument{Text(result.get(), row, 0), Text(result.get(), row, 1)});
    }
    return true;
}

// Unlike the score order of QueryDocuments, this leaves out documents without a score and returns
// the columns rather than the body.
bool PostgresDocumentStorage::TopByScore(const std::string& collection, int limit,
                                         std::vector<ScoredDocument>& documents) {
    documents.clear();
    Result result = Run("reading the leaderboard", "top_by_score", {collection, std::to_string(limit)},
                        Retry::onLostConnection);
    if (!result) return false;
    pg_result* rows = result.get();
    for (int row = 0; row < PQntuples(rows); ++row) {
        // Columns 1 to 4 fill SortKeys in the order the statement selects them. All but the id go
        // through the optional readers, so a NULL stays absent.
        documents.push_back(ScoredDocument{
            Text(rows, row, 0),
            SortKeys{OptionalInteger(rows, row, 1), OptionalInteger(rows, row, 2), OptionalString(rows, row, 3),
                     OptionalString(rows, row, 4)}});
    }
    return true;
}

// The rank is one more than the documents ahead. With c at 70 and a and b both at 50, b has one
// higher score and one equal score with a lower id, so it ranks 1 + 1 + 1 = 3 of 3. A missing or
// unscored document gives no row: the call succeeds and found stays empty.
bool PostgresDocumentStorage::RankByScore(const std::string& collection, const std::string& id,
                                          std::optional<ScoreRank>& found) {
    found.reset();
    Result result = Run("ranking a document", "rank_by_score", {collection, id}, Retry::onLostConnection);
    if (!result) return false;
    if (PQntuples(result.get()) > 0) {
        found = ScoreRank{Integer(result.get(), 0, 0), Integer(result.get(), 0, 1), Integer(result.get(), 0, 2)};
    }
    return true;
}

// Returns the server's plans for the leaderboard and rank queries as text, so that one can see
// whether they use their indexes. Failures are returned as text too.
std::string PostgresDocumentStorage::QueryPlans(const std::string& collection, const std::string& id) {
    pg_conn* connection = nullptr;
    if (!Acquire(connection)) return "database closed";
    connection = Ready(connection);
    if (!connection) {
        // The connection is null, but the slot must still be returned.
        Release(connection);
        return "database unreachable";
    }
    std::string limit = std::to_string(100);
    std::string plans = "top 100 by score:\n" +
                        Explain(connection, "SELECT id, score, avatar_id, display_name, country FROM documents"
                                            " WHERE collection = $1 AND score IS NOT NULL"
                                            " ORDER BY score DESC NULLS LAST, id LIMIT $2", {collection, limit});
    // The rank function's own body, under the function's own settings.
    Execute(connection, "BEGIN");
    // Applies the function's stored settings one by one: "enable_seqscan=off" is split into the
    // name and "off". The final true limits them to this transaction, so the pooled connection
    // does not keep them.
    Execute(connection, "SELECT set_config(split_part(setting, '=', 1), split_part(setting, '=', 2), true)"
                        " FROM pg_proc, unnest(proconfig) AS setting WHERE proname = 'rank_by_score'");
    // The stored body uses $1 and $2 for collection and id, so it can be explained with the same
    // parameters as the function.
    Result body(PQexec(connection, "SELECT prosrc FROM pg_proc WHERE proname = 'rank_by_score'"));
    if (PQresultStatus(body.get()) == PGRES_TUPLES_OK && PQntuples(body.get()) == 1) {
        plans += "rank by score:\n" + Explain(connection, Text(body.get(), 0, 0), {collection, id});
    }
    // Drops the settings and ends the transaction; a connection returned inside one would be
    // thrown away by the next Ready.
    Execute(connection, "ROLLBACK");
    Release(connection);
    return plans;
}

// Plain EXPLAIN plans the query without running it. Each row of the answer is one line of the
// plan, indented by two spaces under the caller's heading.
std::string PostgresDocumentStorage::Explain(pg_conn* connection, const std::string& sql,
                                             const Parameters& parameters) {
    std::vector<const char*> values;
    for (const auto& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
    // The joined SQL is a temporary that lives until this call has returned, which is as long as
    // libpq needs it.
    Result result(PQexecParams(connection, ("EXPLAIN " + sql).c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) return "  " + OneLine(PQerrorMessage(connection)) + "\n";
    std::string plan;
    for (int row = 0; row < PQntuples(result.get()); ++row) plan += "  " + Text(result.get(), row, 0) + "\n";
    return plan;
}

bool PostgresDocumentStorage::AddEvents(const std::vector<StoredEvent>& events) {
    // The events travel as one JSON array in a single parameter, which the statement unfolds into
    // a row for each element. An empty list is sent as [], inserts nothing and succeeds.
    nlohmann::json batch = nlohmann::json::array();
    for (const StoredEvent& event : events) batch.push_back({{"name", event.name}, {"parameters", event.parameters}});
    // Not retried: a batch that landed before the connection broke would land twice.
    return Run("storing events", "add_events", {batch.dump()}, Retry::no) != nullptr;
}

// Gives -1 when the database could not answer, because 0 is a real count. count(*) without
// grouping returns exactly one row, so row 0 can be read without a check.
std::int64_t PostgresDocumentStorage::CountEvents(const std::string& name) {
    Result result = Run("counting events", "count_events", {name}, Retry::onLostConnection);
    return result ? Integer(result.get(), 0, 0) : -1;
}

}  // namespace services_server
