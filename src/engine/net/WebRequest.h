#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/net/Pending.h"

namespace engine {

// Limits of one exchange, so that no probe or fetch can hang a screen.
struct WebOptions {
    float connectTimeout = 5;                  // seconds to reach the server
    float totalTimeout = 10;                   // seconds for the whole exchange, body included
    std::size_t maxResponseBytes = 1 << 20;    // a longer answer fails the request (bytes)
    int maxRedirects = 5;                      // redirects followed, over http and https only
};

// What came back. A failed exchange has an error and usually no status.
struct WebResponse {
    int status = 0;        // HTTP status of the answer; 0 when none arrived
    std::string body;      // the answer's body (empty after a failure)
    std::string error;     // why the exchange failed; empty when a whole answer arrived

    bool answered() const { return error.empty() && status != 0; }
    bool IsSuccess() const { return answered() && status >= 200 && status <= 299; }
};

// One HTTP request, run on the web worker thread; the response is delivered on the main thread
// through the MainThreadDispatcher (so it arrives during a frame of the running world).
// TLS certificates and host names are always verified.
struct WebRequest {
    std::string method = "GET";         // GET, POST, PUT or DELETE
    std::string url;                    // http:// or https:// only; empty fails at once
    std::string body;                   // sent for POST and PUT
    std::string contentType = "application/json";  // of the body, when there is one
    std::vector<std::string> headers;   // extra "Name: value" lines; never logged
    WebOptions options = DefaultOptions();

    Pending<WebResponse> Send() const;

    static Pending<WebResponse> Get(std::string url);
    static Pending<WebResponse> Post(std::string url, std::string body, std::string contentType = "application/json");

    // Limits for requests made from now on (the web settings).
    static void SetDefaultOptions(const WebOptions& options);
    static WebOptions DefaultOptions();
    // Requests sent and not yet handed to the main thread.
    static int InFlight();
    // Blocks until every request sent so far has handed its response to the main thread's queue,
    // or for at most maxSeconds; false when time ran out. A runner that calls it before each
    // frame gets every answer in the frame after its request, however fast it runs.
    static bool AwaitInFlight(double maxSeconds);
    // Closes the connections kept for reuse (before stopping a server they point at).
    static void CloseIdleConnections();
};

}  // namespace engine
