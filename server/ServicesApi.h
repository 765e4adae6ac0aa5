#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "server/DocumentStorage.h"
#include "server/HttpMessage.h"
#include "server/KnownTokens.h"
#include "server/LogSink.h"
#include "server/RemoteConfigTable.h"

namespace services_server {

class HttpRouter;

// Limits of what a request may carry.
struct ServicesLimits {
    static constexpr size_t maxRequestBytes = 64 * 1024;  // any request body; larger ones get 413 unread
    static constexpr size_t maxDocumentBytes = 4 * 1024;  // one document of collection "data"
    static constexpr int defaultQueryLimit = 10;          // GET /v1/data without limit
    static constexpr int maxQueryLimit = 500;             // GET /v1/data limit bound
    static constexpr int leaderboardSize = DocumentStorage::leaderboardSize;  // entries of GET /
    static constexpr int maxEventsPerBatch = 100;         // events of one POST /v1/events
    static constexpr size_t maxEventNameLength = 40;      // letters, digits and '_'
    static constexpr size_t maxEventParameters = 25;      // parameters of one event
    static constexpr size_t knownTokens = 20000;          // signed-in users whose token is checked without a read
    static constexpr std::chrono::seconds knownTokenLifetime{60};
};

// The endpoints of the services on top of a storage, the operator's key table and the geolocation country.
class ServicesApi {
public:
    ServicesApi(DocumentStorage& storage, RemoteConfigTable config, std::string countryCode, LogSink log);

    void Register(HttpRouter& router);

private:
    void Probe(const HttpRequest& request, HttpResponse& response);
    void Geolocation(const HttpRequest& request, HttpResponse& response);
    void RemoteConfig(const HttpRequest& request, HttpResponse& response);
    void SignInAnonymously(const HttpRequest& request, HttpResponse& response);
    void PutDocument(const HttpRequest& request, const HttpAnswer& answer);
    void GetDocument(const HttpRequest& request, HttpResponse& response);
    void QueryDocuments(const HttpRequest& request, HttpResponse& response);
    void Leaderboard(const HttpRequest& request, HttpResponse& response);
    void Rank(const HttpRequest& request, HttpResponse& response);
    void IngestEvents(const HttpRequest& request, HttpResponse& response);

    // The request's document once checked, or none after answering why not.
    struct CheckedDocument {
        StoredDocument document;
        SortKeys keys;
    };
    std::optional<CheckedDocument> CheckDocument(const HttpRequest& request, HttpResponse& response);

    // The leaderboard's JSON text, from the storage.
    std::optional<std::string> BuildLeaderboard();

    // The user id of the request's bearer token, or an empty text after answering 401/500.
    std::string AuthorisedUser(const HttpRequest& request, HttpResponse& response);

    DocumentStorage& storage;
    KnownTokens knownTokens;
    std::string configAnswer;
    std::string countryCode;
    std::string countryName;
    LogSink log;

    // The last leaderboard answer and the storage's leaderboard version it was built at; rebuilt once a write
    // changes the leaderboard.
    std::mutex boardMutex;
    std::optional<std::uint64_t> boardVersion;
    std::string boardAnswer;
};

}  // namespace services_server
