#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/HttpMessage.h"
#include "server/LogSink.h"

namespace services_server {

// What one client may send and how long it may take; beyond a limit the request is answered
// (431, 414, 413, 400) and the connection closed.
struct HttpLimits {
    std::size_t maxHeaderBytes = 16 * 1024;  // request line and all header lines together
    std::size_t maxHeaderCount = 100;
    std::size_t maxTargetBytes = 4 * 1024;   // the request line's path and query
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxConnections = 10000;      // beyond it new connections are closed at once
    // A whole request header must arrive within this (it also bounds an idle keep-alive connection),
    // so a client that trickles bytes is cut off however it paces them.
    std::chrono::milliseconds headerTimeout{10000};
    std::chrono::milliseconds bodyTimeout{10000};
    std::chrono::milliseconds writeTimeout{10000};
    std::chrono::milliseconds stopGrace{300};  // Stop() waits this long for answers in flight
};

// HTTP/1.1 on Boost.Beast: asynchronous, so a connection costs no thread while it waits for its client;
// `threadCount` threads run the handlers and the I/O. Knows nothing of the endpoints behind the handler.
class HttpTransport {
public:
    // Answers through `answer`, at once or later from another thread (a write answered once it has committed).
    // The handler runs on an I/O thread but outside its connection, so it may do more work than its own request
    // (answer others' requests too) without holding its client up.
    using Handler = std::function<void(HttpRequest&, HttpAnswer)>;

    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0 picks a free one
        int threadCount = 8;
        HttpLimits limits;
        Handler handler;
        LogSink log = LogToStandardError;
        bool logRequests = true;  // one line per answer: method, path, status (refusals are always logged)
    };

    explicit HttpTransport(Options options);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Binds (never sharing the port with another listener) and starts serving; false with the reason in error.
    bool Start(std::string& error);
    // Stops accepting, lets answers in flight finish within the grace time, closes every connection.
    void Stop();

    bool IsRunning() const;
    int Port() const;

    struct State;

private:
    Options options;
    std::unique_ptr<State> state;
};

}  // namespace services_server
