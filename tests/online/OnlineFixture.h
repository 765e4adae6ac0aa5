/*
 * Gives online tests a stepped world, a scratch folder and two kinds of loopback server: the
 * game's own services, and a plain httplib server whose answers a test scripts. Teardown of either
 * server first drops the client's idle connections and then stops it. Waiting goes through Until,
 * which steps the world until the condition holds, and the log helpers match whole lines.
 */
#pragma once
#include "support/DeadPort.h"
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <httplib.h>

#include "engine/net/WebRequest.h"
#include "server/ServicesServer.h"
#include "support/WebWait.h"
#include "support/WorldFixture.h"

// A scratch folder removed at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart, and the counter keeps
        // folders within one process apart: the first ends in -0, the next in -1.
        path = std::filesystem::temp_directory_path() /
               ("tofu-online-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, because an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return path / name;
    }
    std::filesystem::path path;
};

// Closes our kept-alive connections first, or the server's stop waits for their keep-alive to end.
struct StopServices {
    void operator()(services_server::ServicesServer* server) const {
        engine::WebRequest::CloseIdleConnections();
        delete server;
    }
};
using RunningServices = std::unique_ptr<services_server::ServicesServer, StopServices>;

// The real services on a free loopback port, quiet (their log lines come from other threads).
inline RunningServices StartServices(const std::string& configPath = "") {
    services_server::ServicesOptions options;
    options.configPath = configPath;
    options.log = [](const std::string&) {};
    RunningServices server(new services_server::ServicesServer(options));
    // On a failed start the unique_ptr still hands the server to StopServices, and the caller gets
    // null to assert on.
    if (!server->Start()) return nullptr;
    return server;
}

// A loopback httplib server for odd answers; handlers are set before Start.
class LoopbackServer {
public:
    httplib::Server server;
    int port = 0;

    void Start() {
        // Binding comes first, so port is known before the thread starts to listen; until then Url
        // gives port 0.
        port = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        if (!thread_.joinable()) return;
        engine::WebRequest::CloseIdleConnections();
        server.stop();
        // stop makes the listening call return, and join must follow because destroying a joinable
        // std::thread terminates the program.
        thread_.join();
    }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    std::thread thread_;
};


class OnlineFixture : public WorldFixture {
protected:
    template <class Condition>
    bool Until(Condition done, double wallSeconds = 15) {
        return StepUntil(world, done, wallSeconds);
    }
    bool Logged(const std::string& line) const {
        for (auto& logged : logLines) {
            if (logged == line) return true;
        }
        return false;
    }
    bool LoggedError(const std::string& line) const {
        for (auto& logged : errorLines) {
            if (logged == line) return true;
        }
        return false;
    }
    ScratchFolder scratch;
};
