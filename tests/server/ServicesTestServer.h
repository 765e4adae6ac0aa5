#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/ServicesServer.h"

// A services server on a free loopback port with its database in a fresh temporary folder, and its log kept.
class ServicesTestServer {
public:
    struct SignIn {
        std::string uid;
        std::string token;
    };

    ServicesTestServer();
    ~ServicesTestServer();

    // Starts (or restarts on the same database) with these options; database path, port, host and log are set here.
    bool Start(services_server::ServicesOptions options = {});
    void Stop();

    httplib::Client Client() const;
    SignIn NewUser();
    // PUT /v1/data/{uid} with that bearer token; an empty token sends no Authorization header.
    httplib::Result PutDocument(const std::string& uid, const std::string& token, const std::string& body);

    std::vector<std::string> LogLines() const;
    std::string DatabasePath() const { return (folder / "services.db").string(); }
    services_server::ServicesServer& Server() { return *server; }

private:
    std::filesystem::path folder;
    std::unique_ptr<services_server::ServicesServer> server;
    mutable std::mutex logMutex;
    std::vector<std::string> logLines;
};

nlohmann::json ParseJson(const std::string& text);
