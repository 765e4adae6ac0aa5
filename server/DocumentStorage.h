#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services_server {

// Numeric document fields that queries may order by. Each has its own indexed column.
enum class SortField { score, avatarId };

// Values of the sortable fields and of the leaderboard's other fields, pulled out of a document before it is stored
// and kept in columns of their own, so that neither sorting nor the leaderboard reads the document's text.
struct SortKeys {
    std::optional<std::int64_t> score;        // the document's "score", none when absent
    std::optional<std::int64_t> avatarId;     // the document's "avatarId", none when absent
    std::optional<std::string> displayName;   // the document's "displayName", none when absent
    std::optional<std::string> country;       // the document's "country", none when absent
};

// One leaderboard line: a scored document's id and its leaderboard fields, as stored beside it.
struct ScoredDocument {
    std::string id;
    SortKeys fields;  // score always set
};

struct StoredDocument {
    std::string id;    // document id, the owner's user id in collection "data"
    std::string body;  // the document as compact JSON text
};

// A document's place among the documents of its collection that have a score.
struct ScoreRank {
    std::int64_t score = 0;  // the document's score
    std::int64_t rank = 0;   // 1 = best; ordered like QueryDocuments by score: ties by id
    std::int64_t total = 0;  // documents with a score in the collection
};

// One analytics event as received: a name and its parameters as compact JSON text.
struct StoredEvent {
    std::string name;
    std::string parameters;
};

// Where the services keep users, documents and events: SqliteDocumentStorage (one file, the embedded default) or
// PostgresDocumentStorage (a database server that any number of services processes share). Every operation is safe
// to call from many threads. Operations report storage failures (the database unreachable included) by returning
// false / none; the caller answers those 503 and the next call tries the database again.
class DocumentStorage {
public:
    virtual ~DocumentStorage() = default;

    // Users: the id and the SHA-256 of the user's token (hex). The token itself is never stored.
    virtual bool AddUser(const std::string& uid, const std::string& tokenHash) = 0;
    // The user id owning the token hash; an empty string when no user has it; none on a storage failure.
    virtual std::optional<std::string> FindUserByTokenHash(const std::string& tokenHash) = 0;

    // Replaces the whole document.
    virtual bool PutDocument(const std::string& collection, const StoredDocument& document, const SortKeys& keys) = 0;
    // The same, then `done(stored)` once the write has committed or failed: on this thread before it returns, or
    // later on another thread. The default writes at once.
    virtual void PutDocumentThen(const std::string& collection, StoredDocument document, SortKeys keys,
                                 std::function<void(bool stored)> done) {
        done(PutDocument(collection, document, keys));
    }
    // Reports found through `found`; returns false on a storage failure.
    virtual bool GetDocument(const std::string& collection, const std::string& id, std::optional<StoredDocument>& found) = 0;
    // Documents ordered by a field, highest first; documents without the field come last; ties by id.
    virtual bool QueryDocuments(const std::string& collection, SortField field, int limit,
                                std::vector<StoredDocument>& documents) = 0;

    // The first `limit` documents that have a score, highest first, ties by id: their ids and fields only.
    virtual bool TopByScore(const std::string& collection, int limit, std::vector<ScoredDocument>& documents) = 0;

    // The place of document `id` by score, counted on the score index; `found` stays none when the document is
    // missing or has no score. Returns false on a storage failure.
    virtual bool RankByScore(const std::string& collection, const std::string& id, std::optional<ScoreRank>& found) = 0;

    // A number that changes whenever a committed write may change the first `leaderboardSize` documents by score
    // of the collection (their order or their contents), so that a leaderboard built from them may be kept until
    // it does; none when other processes write the same database too and only the database could tell (the
    // caller then reads every time).
    virtual std::optional<std::uint64_t> LeaderboardVersion(const std::string& collection) {
        (void)collection;
        return std::nullopt;
    }
    static constexpr int leaderboardSize = 100;

    // How the database runs the top-100 and the rank-by-score queries (for `id`), as text for operators and tests.
    virtual std::string QueryPlans(const std::string& collection, const std::string& id) = 0;

    // How many of `offered` I/O threads to serve requests on. A storage whose calls wait on a database server takes
    // them all, since each call in flight holds one; one whose calls never wait long serves best on a few, which
    // hand less work over among themselves.
    virtual int ServingThreads(int offered) const { return offered; }

    virtual bool AddEvents(const std::vector<StoredEvent>& events) = 0;
    // Number of stored events with that name (all events when the name is empty); -1 on a storage failure.
    virtual std::int64_t CountEvents(const std::string& name) = 0;
};

}  // namespace services_server
