/*
 * Gives each test object a new database and runs a services server inside the test process on it.
 * The constructor settles the database address and Start puts it into the options, so a restart
 * finds the earlier data. Client, and with it NewUser and PutDocument, needs a Start first,
 * because it asks the server for its port. Log lines gather under logMutex for as long as the
 * object lives, across restarts too.
 */
#include "server/ServicesTestServer.h"

#include <atomic>
#include <cstdlib>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/StorageSelection.h"

std::string EngineName(StorageEngine engine) {
    return engine == StorageEngine::sqlite ? "sqlite" : "postgresql";
}

// A function-local static is built on the first call, so runs that use only SQLite never create
// it, and all objects share the one server.
ThrowawayPostgres& ServicesTestServer::Postgres() {
    static ThrowawayPostgres postgres;
    return postgres;
}

ServicesTestServer::ServicesTestServer(StorageEngine engine) : engine(engine) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tofu-services-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer and the folder can
    // be taken from pattern only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    folder = pattern;
    database = (folder / "services.db").string();
    if (engine == StorageEngine::sqlite) return;
    // Shared by all objects, so names run services_1, services_2 and so on and never repeat on the
    // common server.
    static std::atomic<int> databases{0};
    std::string name = "services_" + std::to_string(++databases);
    std::string error;
    if (!Postgres().Start(error) || !Postgres().CreateDatabase(name, error)) {
        ADD_FAILURE() << "no throwaway PostgreSQL: " << error;
    }
    database = Postgres().Address(name);
    postgresDatabase = name;
}

bool ServicesTestServer::ExecuteSql(const std::string& sql) const {
    std::string error;
    if (engine == StorageEngine::postgresql) {
        if (Postgres().Execute(postgresDatabase, sql, error)) return true;
    } else {
        sqlite3* connection = nullptr;
        char* message = nullptr;
        bool done = sqlite3_open(database.c_str(), &connection) == SQLITE_OK &&
                    sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        // Must be read before the connection closes, since sqlite3_errmsg points into it. SQLite
        // can hand back a connection even when opening failed.
        error = message ? message : (connection ? sqlite3_errmsg(connection) : "cannot open");
        // Both calls accept null, so no path needs its own cleanup.
        sqlite3_free(message);
        sqlite3_close(connection);
        if (done) return true;
    }
    ADD_FAILURE() << sql << ": " << error;
    return false;
}

ServicesTestServer::~ServicesTestServer() {
    // The server must let go of its files before the folder is removed. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool ServicesTestServer::Start(services_server::ServicesOptions options) {
    Stop();
    options.databasePath = database;
    options.host = "127.0.0.1";
    // Port 0 lets the system pick a free port; Client reads the real one from the server.
    options.port = 0;
    // Captures this, so the object must outlive the server's use of the callback. The lock lets
    // lines arrive from another thread while a test reads them.
    options.log = [this](const std::string& line) {
        std::lock_guard lock(logMutex);
        logLines.push_back(line);
    };
    server = std::make_unique<services_server::ServicesServer>(options);
    if (server->Start()) return true;
    std::fprintf(stderr, "the services did not start; their log:\n");
    for (const std::string& line : LogLines()) std::fprintf(stderr, "  %s\n", line.c_str());
    return false;
}

void ServicesTestServer::Stop() {
    // The stopped server object is kept, so Server() can still be asked about it. Before the first
    // Start this does nothing.
    if (server) server->Stop();
}

httplib::Client ServicesTestServer::Client() const {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    return client;
}

ServicesTestServer::SignIn ServicesTestServer::NewUser() {
    httplib::Result result = Client().Post("/v1/auth/anonymous", "", "application/json");
    if (!result || result->status != 200) {
        ADD_FAILURE() << "anonymous sign-in failed";
        return {};
    }
    nlohmann::json answer = ParseJson(result->body);
    return SignIn{answer.value("uid", ""), answer.value("token", "")};
}

httplib::Result ServicesTestServer::PutDocument(const std::string& uid, const std::string& token,
                                                const std::string& body) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return Client().Put(("/v1/data/" + uid).c_str(), headers, body, "application/json");
}

std::shared_ptr<services_server::DocumentStorage> ServicesTestServer::OpenStorage() const {
    return services_server::StorageSelection::Open(database, 2, [](const std::string&) {});
}

// Returns a copy, so callers walk the lines without holding the lock.
std::vector<std::string> ServicesTestServer::LogLines() const {
    std::lock_guard lock(logMutex);
    return logLines;
}

bool ServicesTestServer::Logged(const std::string& part) const {
    for (const std::string& line : LogLines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

nlohmann::json ParseJson(const std::string& text) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // caller's comparisons then reject.
    return nlohmann::json::parse(text, nullptr, false);
}
