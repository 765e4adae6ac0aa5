#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

// The thread that runs every web request, all at once on one libcurl multi handle.
// Started on first use, stopped and joined when the process ends.
class WebWorker {
public:
    using Done = std::function<void(WebResponse)>;  // called on the worker thread

    static WebWorker& Shared();

    WebWorker();
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    void Submit(const WebRequest& request, Done done);
    int InFlight() const { return inFlight_; }
    // Blocks until no request is on its way, or for at most maxSeconds; false when time ran out.
    bool AwaitIdle(double maxSeconds);
    // Closes the connections kept open for reuse once no request is on its way; waits up to a second.
    void CloseIdleConnections();

    struct Transfer;  // one request on its way (worker thread only)

private:
    void Run();
    void Begin(std::unique_ptr<Transfer> transfer);
    void Finish(Transfer& transfer, int result);

    void* multi_ = nullptr;  // CURLM
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<std::unique_ptr<Transfer>> active_;  // worker thread only
    bool stopping_ = false;
    bool closeIdle_ = false;
    std::condition_variable idleClosed_;
    std::mutex idleMutex_;
    std::condition_variable idle_;  // a request was handed over
    std::atomic<int> inFlight_{0};
};

}  // namespace engine
