/*
 * Runs the listening side of the server and owns the threads that drive it. Start binds the port,
 * posts the first Accept to the acceptor's strand and then starts the threads; Accept hands its
 * socket to a new HttpSession and arms the next accept. The callbacks hold a raw pointer or
 * reference to the state, so Stop must end the io_context and join every thread before it frees
 * that state.
 */
#include "server/HttpTransport.h"

#include <fmt/format.h>

#include "server/HttpSession.h"
#include "server/HttpTransportState.h"

namespace services_server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

void Accept(HttpTransport::State& state) {
    state.acceptor.async_accept(net::make_strand(state.ioc), [&state](boost::system::error_code error, tcp::socket socket) {
        // Stop closes the acceptor and sets stopping, and either one ends the accept chain here.
        if (error == net::error::operation_aborted || !state.acceptor.is_open() || state.stopping) return;
        if (error) {
            // Out of descriptors or similar: wait a moment instead of spinning, then accept again.
            state.log(fmt::format("services: accept failed: {}", error.message()));
            state.acceptRetry.expires_after(std::chrono::milliseconds(50));
            // A cancelled wait arrives with an error set, so Stop's cancel does not start another
            // accept.
            state.acceptRetry.async_wait([&state](boost::system::error_code waited) {
                if (!waited) Accept(state);
            });
            return;
        }
        // With the default limit and 10000 sessions registered, the next socket is closed without
        // an HTTP answer and accepting goes on.
        if (state.SessionCount() >= state.limits.maxConnections) {
            boost::system::error_code ignored;
            socket.close(ignored);
        } else {
            std::make_shared<HttpSession>(std::move(socket), state)->Start();
        }
        Accept(state);
    });
}

bool Listen(HttpTransport::State& state, const std::string& host, int port, std::string& error) {
    boost::system::error_code code;
    // Only numeric addresses parse here: no name is looked up, and "localhost" means the IPv4
    // loopback.
    net::ip::address address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, code);
    if (code) {
        error = fmt::format("\"{}\" is not an IP address", host);
        return false;
    }
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    // SO_REUSEADDR lets a restart bind past old TIME_WAIT sockets; it never lets two listeners share a port
    // (SO_REUSEPORT would, and the kernel would then split clients between them).
    if (state.acceptor.open(endpoint.protocol(), code) || state.acceptor.set_option(tcp::acceptor::reuse_address(true), code) ||
        state.acceptor.bind(endpoint, code) || state.acceptor.listen(net::socket_base::max_listen_connections, code)) {
        // The chain above stops at its first failing call, so code still holds that call's reason.
        error = code.message();
        return false;
    }
    // Read back from the socket, because port 0 lets the system choose.
    state.port = state.acceptor.local_endpoint(code).port();
    return true;
}

}  // namespace

HttpTransport::HttpTransport(Options options) : options(std::move(options)) {
    if (!this->options.log) this->options.log = LogToStandardError;
}

HttpTransport::~HttpTransport() {
    Stop();
}

bool HttpTransport::Start(std::string& error) {
    if (state) return true;
    if (options.port < 0 || options.port > 65535) {
        error = fmt::format("{} is not a TCP port", options.port);
        return false;
    }
    state = std::make_unique<State>(options);
    if (!Listen(*state, options.host, options.port, error)) {
        state.reset();
        return false;
    }
    // Posted before the threads exist: run() returns at once when the io_context has no work.
    net::post(state->acceptor.get_executor(), [raw = state.get()] { Accept(*raw); });
    int threads = std::max(1, options.threadCount);
    for (int i = 0; i < threads; ++i) state->threads.emplace_back([raw = state.get()] { raw->ioc.run(); });
    return true;
}

void HttpTransport::Stop() {
    if (!state) return;
    state->stopping = true;
    // The acceptor and its timer are used on their strand, so they are closed there too, not from
    // the calling thread.
    net::post(state->acceptor.get_executor(), [raw = state.get()] {
        boost::system::error_code ignored;
        raw->acceptor.close(ignored);
        raw->acceptRetry.cancel();
    });
    {
        // Strong references are collected under the lock but used and dropped after it, since a
        // session that ends unregisters itself under the same mutex.
        std::vector<std::shared_ptr<HttpSession>> open;
        {
            std::lock_guard lock(state->sessionsMutex);
            for (auto& [raw, weak] : state->sessions) {
                if (auto session = weak.lock()) open.push_back(std::move(session));
            }
        }
        for (auto& session : open) session->Shutdown();
    }
    {
        std::unique_lock lock(state->sessionsMutex);
        state->sessionsEnded.wait_for(lock, options.limits.stopGrace, [this] { return state->sessions.empty(); });
    }
    state->ioc.stop();
    for (std::thread& thread : state->threads) thread.join();
    state.reset();
}

bool HttpTransport::IsRunning() const {
    return state && !state->stopping;
}

int HttpTransport::Port() const {
    return state ? state->port : 0;
}

}  // namespace services_server
