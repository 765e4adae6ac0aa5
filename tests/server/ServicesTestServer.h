#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/DocumentStorage.h"
#include "server/ServicesServer.h"
#include "support/ThrowawayPostgres.h"

enum class StorageEngine { sqlite, postgresql };

// "sqlite" or "postgresql", for test names.
std::string EngineName(StorageEngine engine);

// A services server on a free loopback port with its log kept, and a fresh database of its own: an SQLite file in a
// temporary folder, or a new database on this test process's throwaway PostgreSQL server.
class ServicesTestServer {
public:
    struct SignIn {
        std::string uid;
        std::string token;
    };

    explicit ServicesTestServer(StorageEngine engine = StorageEngine::sqlite);
    ~ServicesTestServer();

    // The PostgreSQL server of this test process, started on first use (tests stop and restart it).
    static ThrowawayPostgres& Postgres();

    // Starts (or restarts on the same database) with these options; database path, port, host and log are set here.
    bool Start(services_server::ServicesOptions options = {});
    void Stop();

    httplib::Client Client() const;
    SignIn NewUser();
    // PUT /v1/data/{uid} with that bearer token; an empty token sends no Authorization header.
    httplib::Result PutDocument(const std::string& uid, const std::string& token, const std::string& body);

    std::vector<std::string> LogLines() const;
    // Whether a log line so far holds part.
    bool Logged(const std::string& part) const;
    // What --db names: the SQLite file or the PostgreSQL connection string.
    const std::string& DatabaseAddress() const { return database; }
    StorageEngine Engine() const { return engine; }
    // Runs SQL on the database directly, as an operator's tool would; false (with a test failure) when it fails.
    bool ExecuteSql(const std::string& sql) const;
    // The same database opened beside the server, for checks the endpoints do not show.
    std::shared_ptr<services_server::DocumentStorage> OpenStorage() const;
    services_server::ServicesServer& Server() { return *server; }

private:
    std::filesystem::path folder;
    StorageEngine engine;
    std::string database;
    std::string postgresDatabase;  // its name on the PostgreSQL server
    std::unique_ptr<services_server::ServicesServer> server;
    mutable std::mutex logMutex;
    std::vector<std::string> logLines;
};

nlohmann::json ParseJson(const std::string& text);
