/*
 * Runs web requests side by side on one thread through a libcurl multi handle. Submit queues a
 * Transfer and wakes the thread; Run collects the queue, Begin sets up each easy handle, and
 * Finish turns the result into a WebResponse for the done callback. active_ belongs to the worker
 * thread while it runs, whereas incoming_, the two flags and the replacement of multi_ need
 * mutex_. inFlight_ counts a request from Submit until its callback has returned, which is what
 * AwaitIdle waits for.
 */
#include "engine/net/WebWorker.h"

#include <algorithm>
#include <cstring>

#include <curl/curl.h>
#include <fmt/format.h>

#include "engine/MainThreadDispatcher.h"

namespace engine {

// Must keep its address while libcurl uses it, since the easy handle holds raw pointers to
// errorText, headerList and the Transfer itself. Moving the unique_ptr between lists leaves that
// address unchanged.
struct WebWorker::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    WebRequest request;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    Done done;

    // The easy handle goes first because it still refers to the header list.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

namespace {

// Receives the body piece by piece. With a limit of 1048576 bytes, an answer of exactly that size
// passes and one more byte stops it. tooLarge lets Finish tell this stop from other write errors.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<WebWorker::Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.request.options.maxResponseBytes) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Rounds to the nearest millisecond but never down to 0, which libcurl takes as "no limit set":
// 0.0004 s gives 0.9, cut to 0, raised to 1.
long Milliseconds(float seconds) { return std::max(1L, static_cast<long>(seconds * 1000.f + 0.5f)); }

bool KnownMethod(const std::string& method) {
    return method == "GET" || method == "POST" || method == "PUT" || method == "DELETE";
}

}  // namespace

WebWorker& WebWorker::Shared() {
    static WebWorker worker;
    return worker;
}

WebWorker::WebWorker() {
    // The dispatcher's queue must outlive this worker at exit: touch it before we exist.
    MainThreadDispatcher::Pending();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // Started last, because Run uses multi_ at once as well as members declared after thread_.
    thread_ = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        curl_multi_wakeup(multi_);
    }
    // After the join nothing else touches active_. Its easy handles must leave the multi handle
    // before the Transfers clean them up, and the multi handle goes last. Requests still
    // unfinished are dropped without calling done.
    if (thread_.joinable()) thread_.join();
    for (auto& transfer : active_) curl_multi_remove_handle(multi_, transfer->easy);
    active_.clear();
    incoming_.clear();
    curl_multi_cleanup(multi_);
}

void WebWorker::Submit(const WebRequest& request, Done done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->done = std::move(done);
    // Counted before the worker can see the transfer, so the count can't be lowered before it was
    // raised.
    ++inFlight_;
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
    // Woken under the lock because Run may replace multi_, and a wakeup must not reach a freed
    // handle.
    curl_multi_wakeup(multi_);
}

void WebWorker::CloseIdleConnections() {
    std::unique_lock lock(mutex_);
    closeIdle_ = true;
    curl_multi_wakeup(multi_);
    // If the second runs out, closeIdle_ stays set and the worker still closes the connections
    // once it is idle.
    idleClosed_.wait_for(lock, std::chrono::seconds(1), [this] { return !closeIdle_; });
}

void WebWorker::Run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            arrived.swap(incoming_);
            // Replaced only when no transfer is attached to the handle; holding mutex_ keeps other
            // threads from waking it meanwhile.
            if (closeIdle_ && arrived.empty() && active_.empty()) {
                // A fresh multi handle: the old one takes its connection cache with it.
                curl_multi_cleanup(multi_);
                multi_ = curl_multi_init();
                closeIdle_ = false;
                idleClosed_.notify_all();
            }
        }
        for (auto& transfer : arrived) Begin(std::move(transfer));

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out first, because removing the handle below
            // invalidates message.
            CURL* easy = message->easy_handle;
            int result = message->data.result;
            auto found = std::find_if(active_.begin(), active_.end(), [easy](auto& t) { return t->easy == easy; });
            if (found == active_.end()) continue;
            // Owned here until the end of this pass, so Finish can still query the easy handle and
            // the cleanup comes after its removal.
            std::unique_ptr<Transfer> transfer = std::move(*found);
            active_.erase(found);
            curl_multi_remove_handle(multi_, easy);
            Finish(*transfer, result);
        }
        // Sleeps until a socket is ready, a libcurl timer is due, a wakeup arrives or a second has
        // passed. A wakeup sent before this call makes it return at once, so a Submit during the
        // work above is not missed.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

void WebWorker::Begin(std::unique_ptr<Transfer> transfer) {
    const WebRequest& request = transfer->request;
    if (!KnownMethod(request.method)) {
        // Copying one byte less than the buffer holds keeps the final zero from its
        // initialisation.
        std::strncpy(transfer->errorText, "unsupported method", CURL_ERROR_SIZE - 1);
        Finish(*transfer, CURLE_UNSUPPORTED_PROTOCOL);
        return;
    }
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    const WebOptions& options = request.options;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With 0 redirects allowed a 302 is itself the answer, with status 302 and no error; with 5
    // allowed, a sixth fails the request.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeout));
    // Refuses an answer whose declared length is over the limit; Collect catches those that
    // declare none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "TofuHop/0.1");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

    bool sendsBody = request.method == "POST" || request.method == "PUT";
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else if (request.method != "GET") {
        // Replaces only the verb: DELETE otherwise goes out like a GET, and PUT takes its body
        // from the post fields below.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (sendsBody) {
        // Set before the copy, so libcurl copies this many bytes and a zero byte inside the body
        // doesn't end it early.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        std::string type = "Content-Type: " + request.contentType;
        transfer->headerList = curl_slist_append(transfer->headerList, type.c_str());
    }
    // A name with nothing after the colon removes that header. Otherwise libcurl may announce a
    // larger body with Expect: 100-continue and wait for the server's go-ahead.
    transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    for (auto& header : request.headers) transfer->headerList = curl_slist_append(transfer->headerList, header.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        std::strncpy(transfer->errorText, "could not start the request", CURL_ERROR_SIZE - 1);
        Finish(*transfer, CURLE_FAILED_INIT);
        return;
    }
    active_.push_back(std::move(transfer));
}

void WebWorker::Finish(Transfer& transfer, int result) {
    WebResponse response;
    // Without an easy handle Begin refused the method, and the status stays 0. A failure after the
    // headers arrived keeps the server's status beside the error.
    if (transfer.easy) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    }
    const WebOptions& options = transfer.request.options;
    // Tested first, since a stop by Collect arrives as a plain write error and would get a vaguer
    // text.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("answer larger than {} bytes", options.maxResponseBytes);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        response.error = fmt::format("no complete answer within {} s", options.totalTimeout);
    } else if (result != CURLE_OK) {
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(result));
    } else {
        response.body = std::move(transfer.body);
    }
    Done done = std::move(transfer.done);
    done(std::move(response));
    {
        // done has already run, so a count of 0 means the responses were handed over. Taking
        // idleMutex_ keeps the change from falling between AwaitIdle's test and its sleep, where
        // the notification would be lost.
        std::lock_guard lock(idleMutex_);
        --inFlight_;
    }
    idle_.notify_all();
}

bool WebWorker::AwaitIdle(double maxSeconds) {
    std::unique_lock lock(idleMutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return inFlight_ == 0; });
}

}  // namespace engine
