/*
 * Sends HTTP requests through the shared worker thread and completes their Pending on the main
 * thread. Send submits the request with a callback that runs on the worker and does no more than
 * post the response to the dispatcher, so Complete is not called on the worker. The default limits
 * can be read and replaced from different threads, so both go through one lock.
 */
#include "engine/net/WebRequest.h"

#include <mutex>

#include "engine/MainThreadDispatcher.h"
#include "engine/net/WebWorker.h"

namespace engine {

namespace {
std::mutex optionsMutex;
WebOptions defaultOptions;
}  // namespace

Pending<WebResponse> WebRequest::Send() const {
    Pending<WebResponse> pending;
    // This path skips the worker, so the request is not counted by InFlight.
    if (url.empty()) {
        // No address (services off): fails like an unreachable host, on the main thread.
        MainThreadDispatcher::Post([pending] { pending.Complete(WebResponse{0, "", "no address to ask"}); });
        return pending;
    }
    WebWorker::Shared().Submit(*this, [pending](WebResponse response) {
        // mutable lets the response move out of the capture; without it the body would be copied.
        MainThreadDispatcher::Post([pending, response = std::move(response)]() mutable {
            pending.Complete(std::move(response));
        });
    });
    return pending;
}

Pending<WebResponse> WebRequest::Get(std::string url) {
    WebRequest request;
    request.url = std::move(url);
    return request.Send();
}

Pending<WebResponse> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    return request.Send();
}

void WebRequest::SetDefaultOptions(const WebOptions& options) {
    std::lock_guard lock(optionsMutex);
    defaultOptions = options;
}

WebOptions WebRequest::DefaultOptions() {
    std::lock_guard lock(optionsMutex);
    return defaultOptions;
}

int WebRequest::InFlight() { return WebWorker::Shared().InFlight(); }

bool WebRequest::AwaitInFlight(double maxSeconds) {
    return WebWorker::Shared().AwaitIdle(maxSeconds);
}

void WebRequest::CloseIdleConnections() { WebWorker::Shared().CloseIdleConnections(); }

}  // namespace engine
