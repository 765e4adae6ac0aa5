#pragma once
#include <memory>
#include <string>

#include "server/DocumentStorage.h"
#include "server/HttpTransport.h"
#include "server/LogSink.h"

namespace services_server {

class HttpRouter;
class ServicesApi;

// How to run the services.
struct ServicesOptions {
    std::string databasePath = ":memory:";       // users, documents and events: an SQLite file (":memory:" keeps
                                                 // nothing) or a PostgreSQL connection string (postgresql://…)
    std::string configPath;                      // operator's remote-config JSON file; empty = empty key table
    std::string country = "US";                  // two-letter country code of the geolocation answer
    std::string host = "127.0.0.1";              // address to listen on
    int port = 0;                                // TCP port; 0 picks a free one
    int threadCount = 8;                         // threads running the handlers and the connections (SQLite takes
                                                 // at most 3 of them), and the storage's read connections
    HttpLimits limits;                           // what a client may send and how long it may take
    bool logRequests = true;                     // one line per request: method, path, status (never headers or bodies)
    LogSink log = LogToStandardError;            // where log lines go
    std::shared_ptr<DocumentStorage> storage;    // a storage to use instead of opening databasePath
};

// The online services: the endpoints of ServicesApi on a storage, served by HttpTransport; stopped by Stop()
// or the destructor.
// The game embeds one on 127.0.0.1 with a free port; tofuhop-services runs one standalone.
class ServicesServer {
public:
    explicit ServicesServer(ServicesOptions options = {});
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Opens the storage, reads the config file, binds and returns once the server accepts connections.
    // False (with a log line saying why) when any of that fails; the server is then stopped.
    bool Start();
    // Stops accepting, finishes requests in flight and closes the storage. Safe to call more than once.
    void Stop();

    bool IsRunning() const;
    // The bound port (the picked one when the options said 0); 0 before Start.
    int Port() const;
    // "http://HOST:PORT" for clients; a wildcard listen address is given as 127.0.0.1.
    std::string BaseUrl() const;

private:
    bool Fail(const std::string& why);

    ServicesOptions options;
    std::shared_ptr<DocumentStorage> storage;
    std::unique_ptr<ServicesApi> api;
    std::unique_ptr<HttpRouter> router;
    std::unique_ptr<HttpTransport> transport;
};

}  // namespace services_server
