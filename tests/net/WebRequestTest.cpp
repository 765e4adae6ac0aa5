/*
 * Exercises the web client against a small HTTP server that runs inside the test process on a
 * loopback port. The server answers on its own threads, but a response reaches the test while the
 * world is being stepped, so Wait steps frames until the pending result is done. The endpoints
 * cover plain answers, an error status, a stalled answer, oversized bodies and a redirect that
 * cannot be followed. The last test checks the pending result by itself, without a world or a
 * server.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/net/WebRequest.h"
#include "support/DeadPort.h"
#include "support/WebWait.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A loopback server on a free port with a few odd endpoints.
class OddServer {
public:
    // Handlers are registered first, then the port is bound, and the listening thread starts last.
    // The constructor returns once the server is running, so a test can send a request straight
    // away.
    OddServer() {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("put:" + req.body + "|" + req.get_header_value("X-Extra"), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Holds the answer back for up to 20 s. The wait gives up the mutex, which lets the
            // destructor set the flag and wake the handler early.
            released.wait_for(lock, std::chrono::seconds(20), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            // The size is read when the request arrives, so a test can change it beforehand.
            res.set_content(std::string(bigSize, 'x'), "text/plain");
        });
        server.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
            // No length up front: the client can only notice while reading.
            res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                std::string chunk(64 * 1024, 'y');
                // Sends whole 64 KiB chunks until bigSize is covered. For the default of 1048577
                // bytes that takes 17 chunks, or 1114112 bytes.
                for (std::size_t sent = 0; sent < bigSize; sent += chunk.size()) {
                    // A failed write means the client has stopped reading, and returning false
                    // ends the stream.
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                }
                sink.done();
                return true;
            });
        });
        server.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: stalled handlers are released first, then kept connections are closed,
    // and then the server stops. The join comes last, so the listening thread has ended before the
    // members it uses are destroyed.
    ~OddServer() {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        // Connections kept for reuse would hold the server's workers until their keep-alive ends.
        WebRequest::CloseIdleConnections();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // One byte over 1 MiB, the smallest body that has to be rejected.
    std::size_t bigSize = (1 << 20) + 1;
    int port = 0;

private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

class WebRequestTest : public WorldFixture {
protected:
    // Steps the world because answers are delivered during frames; sleeping alone would not
    // complete the request.
    WebResponse Wait(const Pending<WebResponse>& pending) {
        EXPECT_TRUE(StepUntil(world, [&] { return pending.isDone(); })) << "no answer delivered";
        return pending.value();
    }
    OddServer server;
};


}  // namespace

TEST_F(WebRequestTest, GetDeliversStatusAndBodyOnTheMainThreadDuringAFrame) {
    auto pending = WebRequest::Get(server.Url("/hello"));
    std::thread::id completedOn;
    // The listener notes which thread it runs on, to be compared with the test's own thread below.
    pending.OnComplete([&](const WebResponse&) { completedOn = std::this_thread::get_id(); });
    // Nothing completes outside a frame, however long the answer has been waiting.
    while (WebRequest::InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The network work is over, yet the result stays pending because no frame has been stepped
    // since.
    EXPECT_FALSE(pending.isDone());
    WebResponse answer = Wait(pending);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_TRUE(answer.IsSuccess());
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "hello there");
    EXPECT_EQ(answer.error, "");
}

TEST_F(WebRequestTest, PostAndPutSendBodyTypeAndHeaders) {
    WebResponse posted = Wait(WebRequest::Post(server.Url("/echo"), R"({"a":1})"));
    EXPECT_EQ(posted.status, 200);
    // No content type was given, so the echoed one shows that Post sends JSON by default.
    EXPECT_EQ(posted.body, R"(application/json|{"a":1})");

    WebRequest put;
    put.method = "PUT";
    put.url = server.Url("/echo");
    put.body = "doc";
    put.headers = {"X-Extra: yes"};
    WebResponse answer = Wait(put.Send());
    EXPECT_EQ(answer.body, "put:doc|yes");
}

TEST_F(WebRequestTest, AnErrorStatusIsAnAnswerButNotASuccess) {
    WebResponse answer = Wait(WebRequest::Get(server.Url("/missing")));
    EXPECT_EQ(answer.status, 404);
    // A 404 still counts as answered and keeps its body; it is just not a success.
    EXPECT_TRUE(answer.answered());
    EXPECT_FALSE(answer.IsSuccess());
    EXPECT_EQ(answer.body, "not here");
}

TEST_F(WebRequestTest, AServerThatNeverAnswersEndsAsATimeOut) {
    WebRequest request;
    request.url = server.Url("/slow");
    // 0.3 s is far below the handler's 20 s, so the client's limit ends the request.
    request.options.totalTimeout = 0.3f;
    WebResponse answer = Wait(request.Send());
    EXPECT_FALSE(answer.answered());
    EXPECT_NE(answer.error.find("no complete answer"), std::string::npos) << answer.error;
    EXPECT_EQ(answer.body, "");
}

TEST_F(WebRequestTest, TheDefaultOptionsApplyToLaterRequests) {
    WebOptions saved = WebRequest::DefaultOptions();
    WebOptions quick = saved;
    quick.totalTimeout = 0.3f;
    WebRequest::SetDefaultOptions(quick);
    auto pending = WebRequest::Get(server.Url("/slow"));
    // The old defaults return before the answer is awaited. The request must still time out after
    // 0.3 s, which shows that the options are fixed when the request is made.
    WebRequest::SetDefaultOptions(saved);
    WebResponse answer = Wait(pending);
    EXPECT_NE(answer.error.find("no complete answer"), std::string::npos) << answer.error;
}

TEST_F(WebRequestTest, AnAnswerOverTheSizeLimitFailsWithOrWithoutALength) {
    // The first path announces its length and the second does not, so the limit has to hold both
    // for a declared size and while reading. The body must come back empty, not cut short.
    for (const char* path : {"/big", "/stream"}) {
        WebResponse answer = Wait(WebRequest::Get(server.Url(path)));
        EXPECT_FALSE(answer.IsSuccess()) << path;
        EXPECT_NE(answer.error.find("larger than 1048576 bytes"), std::string::npos) << path << ": " << answer.error;
        EXPECT_EQ(answer.body, "") << path;
    }
}

TEST_F(WebRequestTest, AnAnswerOfExactlyTheLimitPasses) {
    // Exactly 1048576 bytes: the limit itself is still allowed.
    server.bigSize = 1 << 20;
    WebResponse answer = Wait(WebRequest::Get(server.Url("/big")));
    EXPECT_TRUE(answer.IsSuccess()) << answer.error;
    EXPECT_EQ(answer.body.size(), std::size_t{1} << 20);
}

TEST_F(WebRequestTest, RefusedUnreachableAndUnusableAddressesFail) {
    int dead = DeadPort();
    // In order: a port where nothing listens, an empty address, a scheme other than HTTP, text
    // that is no address, and a working server that redirects to a file address. All must end
    // unanswered, with an error and no body.
    for (std::string url : {"http://127.0.0.1:" + std::to_string(dead) + "/", std::string(""),
                            std::string("file:///etc/hostname"), std::string("not a url"), server.Url("/redirect")}) {
        WebResponse answer = Wait(WebRequest::Get(url));
        EXPECT_FALSE(answer.answered()) << url;
        EXPECT_NE(answer.error, "") << url;
        EXPECT_EQ(answer.body, "") << url;
    }
}

TEST_F(WebRequestTest, UnknownMethodsAreRefused) {
    WebRequest request;
    request.method = "BREW";
    // The address is a working one, so the method is the sole reason for the refusal.
    request.url = server.Url("/hello");
    WebResponse answer = Wait(request.Send());
    EXPECT_EQ(answer.error, "unsupported method");
}

namespace {
class Fetcher : public Component {
public:
    std::string url;
    int status = -1;
    std::string body;
    bool finished = false;
    void Start() override { StartSequence(Fetch()); }
    Sequence Fetch() {
        // The sequence is suspended here until the response is delivered, so the fields below are
        // filled in during a later step of the world.
        WebResponse answer = co_await WebRequest::Get(url);
        status = answer.status;
        body = answer.body;
        finished = true;
    }
};
}  // namespace

TEST_F(WebRequestTest, ASequenceAwaitsTheResponse) {
    auto* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    // Setting the address after AddComponent works because Start runs once the world is stepped,
    // not while the component is being added.
    fetcher->url = server.Url("/hello");
    ASSERT_TRUE(StepUntil(world, [&] { return fetcher->finished; }));
    EXPECT_EQ(fetcher->status, 200);
    EXPECT_EQ(fetcher->body, "hello there");
}

TEST(PendingTest, ListenersRunOnceInOrderAndLateListenersRunAtOnce) {
    Pending<int> pending;
    std::vector<int> seen;
    pending.OnComplete([&](int v) { seen.push_back(v); });
    pending.OnComplete([&](int v) { seen.push_back(v * 10); });
    pending.Complete(4);
    // A second completion is ignored: the value stays 4 and the earlier listeners are not called
    // again. The listener added afterwards runs at once with 4 and records 400.
    pending.Complete(5);
    pending.OnComplete([&](int v) { seen.push_back(v * 100); });
    EXPECT_EQ(seen, (std::vector<int>{4, 40, 400}));
    EXPECT_EQ(pending.value(), 4);
}
