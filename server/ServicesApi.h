#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "server/DocumentStorage.h"
#include "server/LogSink.h"
#include "server/RemoteConfigTable.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace services_server {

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
};

// The endpoints of the services on top of a storage, the operator's key table and the geolocation country.
class ServicesApi {
public:
    ServicesApi(DocumentStorage& storage, RemoteConfigTable config, std::string countryCode, LogSink log);

    void Register(httplib::Server& server);

private:
    void Probe(const httplib::Request& request, httplib::Response& response);
    void Geolocation(const httplib::Request& request, httplib::Response& response);
    void RemoteConfig(const httplib::Request& request, httplib::Response& response);
    void SignInAnonymously(const httplib::Request& request, httplib::Response& response);
    void PutDocument(const httplib::Request& request, httplib::Response& response);
    void GetDocument(const httplib::Request& request, httplib::Response& response);
    void QueryDocuments(const httplib::Request& request, httplib::Response& response);
    void Leaderboard(const httplib::Request& request, httplib::Response& response);
    void Rank(const httplib::Request& request, httplib::Response& response);
    void IngestEvents(const httplib::Request& request, httplib::Response& response);

    // The leaderboard's JSON text, from the storage.
    std::optional<std::string> BuildLeaderboard();

    // The user id of the request's bearer token, or an empty text after answering 401/500.
    std::string AuthorisedUser(const httplib::Request& request, httplib::Response& response);

    DocumentStorage& storage;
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
