#pragma once
// The shared insides of HttpTransport, seen by its sessions. Boost.Beast stays behind this header.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <utility>  // before Boost 1.74's asio, which uses std::exchange without it
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include "server/HttpTransport.h"

namespace services_server {

class HttpSession;

struct HttpTransport::State {
    explicit State(const HttpTransport::Options& options)
        : limits(options.limits), handler(options.handler), log(options.log), logRequests(options.logRequests),
          acceptor(boost::asio::make_strand(ioc)), acceptRetry(acceptor.get_executor()) {}

    void Register(const std::shared_ptr<HttpSession>& session) {
        std::lock_guard lock(sessionsMutex);
        sessions[session.get()] = session;
    }
    void Unregister(HttpSession* session) {
        std::lock_guard lock(sessionsMutex);
        sessions.erase(session);
        if (sessions.empty()) sessionsEnded.notify_all();
    }
    std::size_t SessionCount() {
        std::lock_guard lock(sessionsMutex);
        return sessions.size();
    }

    const HttpLimits limits;
    const HttpTransport::Handler handler;
    const LogSink log;
    const bool logRequests;
    std::atomic<bool> stopping{false};

    // Declared before the io_context: its destruction frees the last sessions, which unregister here.
    std::mutex sessionsMutex;
    std::condition_variable sessionsEnded;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions;

    boost::asio::io_context ioc;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::steady_timer acceptRetry;
    std::vector<std::thread> threads;
    int port = 0;
};

}  // namespace services_server
