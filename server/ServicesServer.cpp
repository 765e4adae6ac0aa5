#include "server/ServicesServer.h"

#include <chrono>

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/CountryNames.h"
#include "server/RemoteConfigTable.h"
#include "server/ServicesApi.h"
#include "server/StorageSelection.h"

namespace services_server {

namespace {

const char* ReasonOf(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "no such endpoint";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 413: return "request body too large";
        case 414: return "request line too long";
        case 416: return "range not satisfiable";
        case 431: return "request headers too large";
        default: return status >= 500 ? "internal error" : "request refused";
    }
}

// Errors raised by httplib itself (unknown path, oversized body) get the same JSON form as ours.
void FillEmptyError(const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    response.set_content(nlohmann::json{{"error", ReasonOf(response.status)}}.dump(), "application/json");
}

}  // namespace

ServicesServer::ServicesServer(ServicesOptions options) : options(std::move(options)) {
    if (!this->options.log) this->options.log = LogToStandardError;
}

ServicesServer::~ServicesServer() {
    Stop();
}

bool ServicesServer::Fail(const std::string& why) {
    options.log("services: " + why);
    Stop();
    return false;
}

bool ServicesServer::Start() {
    if (server) return true;
    std::optional<std::string> country = CountryNames::NormalizeCode(options.country);
    if (!country) return Fail(fmt::format("\"{}\" is not a two-letter country code", options.country));
    if (options.port < 0 || options.port > 65535) return Fail(fmt::format("{} is not a TCP port", options.port));

    storage = options.storage;
    if (!storage) storage = StorageSelection::Open(options.databasePath, options.threadCount, options.log);
    if (!storage) return Fail("cannot start without storage");
    api = std::make_unique<ServicesApi>(*storage, RemoteConfigTable::Load(options.configPath, options.log), *country,
                                        options.log);

    server = std::make_unique<httplib::Server>();
    int threads = std::max(1, options.threadCount);
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server->set_payload_max_length(ServicesLimits::maxRequestBytes);
    server->set_keep_alive_max_count(100);
    server->set_keep_alive_timeout(1);  // an idle client must not hold Stop() up for long
    server->set_tcp_nodelay(true);  // small JSON answers must not wait for the peer's delayed ACK
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    server->set_error_handler(FillEmptyError);
    server->set_exception_handler([log = options.log](const httplib::Request& request, httplib::Response& response,
                                                       std::exception_ptr error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            what = exception.what();
        } catch (...) {
        }
        log(fmt::format("services: {} {} failed: {}", request.method, request.path, what));
        response.status = 500;
        response.set_content(R"({"error":"internal error"})", "application/json");
    });
    if (options.logRequests) {
        server->set_logger([log = options.log](const httplib::Request& request, const httplib::Response& response) {
            log(fmt::format("services: {} {} {}", request.method, request.path, response.status));
        });
    }
    api->Register(*server);

    port = options.port == 0 ? server->bind_to_any_port(options.host) :
           (server->bind_to_port(options.host, options.port) ? options.port : -1);
    if (port <= 0) {
        port = 0;
        return Fail(fmt::format("cannot listen on {}:{}", options.host, options.port));
    }
    listenEnded = false;
    listener = std::thread([this] {
        server->listen_after_bind();
        listenEnded = true;
    });
    // Stop() before the accept loop runs would be lost, so wait until it does.
    while (!server->is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server->is_running()) return Fail("the listener ended at once");
    options.log(fmt::format("services: listening on {}", BaseUrl()));
    return true;
}

void ServicesServer::Stop() {
    if (server) server->stop();
    if (listener.joinable()) listener.join();
    server.reset();
    api.reset();
    storage.reset();
    port = 0;
}

bool ServicesServer::IsRunning() const {
    return server && server->is_running();
}

int ServicesServer::Port() const {
    return port;
}

std::string ServicesServer::BaseUrl() const {
    std::string host = options.host;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return fmt::format("http://{}:{}", host, port);
}

}  // namespace services_server
