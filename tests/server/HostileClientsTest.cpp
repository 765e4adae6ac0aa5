// What one misbehaving client must not do to the services: exhaust memory, starve others, hold up a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/RawConnection.h"
#include "server/ServicesTestServer.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own running server. A
// test that needs other limits calls Start again with its own options.
class HostileClientsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(services.Start()); }

    int Port() { return services.Server().Port(); }

    // Sends the bytes on a fresh connection; the whole answer once the server has closed it.
    std::string Exchange(const std::string& bytes) {
        RawConnection connection(Port());
        EXPECT_TRUE(connection.IsOpen());
        connection.Send(bytes);
        return connection.ReadUntilClosed();
    }

    ServicesTestServer services;
};

// A server that honoured these ranges could be made to build an answer far larger than the page
// itself. Ignoring them means a plain 200, no Content-Range and a body as long as without the
// header.
TEST_F(HostileClientsTest, RangesAreIgnoredOnEveryEndpoint) {
    for (int i = 0; i < 5; ++i) {
        ServicesTestServer::SignIn user = services.NewUser();
        // The 3000-character name keeps each document under the 4 KiB limit while making the
        // leaderboard and query answers large.
        json document{{"uid", user.uid}, {"displayName", std::string(3000, 'n')}, {"score", i}};
        ASSERT_EQ(services.PutDocument(user.uid, user.token, document.dump())->status, 200);
    }
    // The full string is 8 + 2700 * 4 = 10808 characters. The cut to 8000 below leaves 8 + 1998 *
    // 4, so it falls between two ranges and the header stays well formed, with 1999 ranges.
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 2700; ++i) ranges += ",0-1";
    for (const char* path : {"/", "/probe", "/v1/config", "/json.gp", "/v1/data?orderBy=score"}) {
        std::string plain = services.Client().Get(path)->body;
        httplib::Result ranged = services.Client().Get(path, {{"Range", ranges.substr(0, 8000)}});
        ASSERT_TRUE(ranged) << path;
        EXPECT_EQ(ranged->status, 200) << path;
        EXPECT_FALSE(ranged->has_header("Content-Range")) << path;
        EXPECT_EQ(ranged->body.size(), plain.size()) << path;
    }
}

struct LimitCase {
    const char* what;
    std::string request;
    int status;
};

// Each broken limit is answered with its status and the connection is closed; the server goes on.
TEST_F(HostileClientsTest, EachLimitIsAnsweredAndTheConnectionClosed) {
    std::string manyHeaders;
    for (int i = 0; i < 150; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    // Chunk sizes are hexadecimal: 11000 is 69632 bytes, or 68 KiB. No Content-Length announces
    // it, so the limit has to be applied while the body is being read.
    std::string bigChunk = "11000\r\n" + std::string(0x11000, 'x') + "\r\n0\r\n\r\n";
    // The declared 100 KB body is followed by only 1000 bytes, so its 413 has to come from the
    // Content-Length alone. Waiting for the rest would end in no answer.
    const std::vector<LimitCase> cases = {
        {"150 header lines", "GET /probe HTTP/1.1\r\nHost: a\r\n" + manyHeaders + "\r\n", 431},
        {"17 KiB of one header", "GET /probe HTTP/1.1\r\nHost: a\r\nX-Big: " + std::string(17 * 1024, 'b') + "\r\n\r\n",
         431},
        {"a 5 KB path", "GET /" + std::string(5000, 'p') + " HTTP/1.1\r\nHost: a\r\n\r\n", 414},
        {"a 40 KB path", "GET /" + std::string(40000, 'p') + " HTTP/1.1\r\nHost: a\r\n\r\n", 414},
        {"a declared 100 KB body",
         "POST /v1/events HTTP/1.1\r\nHost: a\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, ' '), 413},
        {"a chunked 68 KiB body",
         "POST /v1/events HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n" + bigChunk, 413},
        {"no HTTP at all", "HELLO THERE\r\n\r\n", 400},
        {"a bad Content-Length", "POST /v1/events HTTP/1.1\r\nHost: a\r\nContent-Length: -5\r\n\r\n", 400},
    };
    for (const LimitCase& c : cases) {
        RawConnection connection(Port());
        connection.Send(c.request);
        std::string answer = connection.ReadUntilClosed();
        EXPECT_EQ(StatusOf(answer), c.status) << c.what << ": " << answer.substr(0, 200);
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
        // The 4 skips the blank line that ends the headers. With exceptions turned off, a body
        // that is not JSON parses to a discarded value that contains nothing, so the check fails
        // instead of throwing.
        EXPECT_TRUE(json::parse(answer.substr(answer.find("\r\n\r\n") + 4), nullptr, false).contains("error"))
            << c.what;
        EXPECT_FALSE(connection.StillOpen()) << c.what << ": the connection stayed open";
    }
    EXPECT_EQ(services.Client().Get("/probe")->status, 200);
}

TEST_F(HostileClientsTest, AHeaderFloodIsCutOffEarly) {
    RawConnection connection(Port());
    ASSERT_TRUE(connection.Send("GET /probe HTTP/1.1\r\nHost: a\r\n"));
    std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
    // Counts what the local socket accepted, not what the server read. Bytes waiting in the socket
    // buffers are included, which is why the bound below is in megabytes.
    std::size_t sent = 0;
    while (sent < 50 * 1024 * 1024 && connection.Send(line)) sent += line.size();
    EXPECT_LT(sent, 8u * 1024 * 1024) << "the server kept reading header lines";
    EXPECT_EQ(services.Client().Get("/probe")->status, 200);
}

// After the shutdown the server reads an end of input right behind the request. It must not take
// that for a client that has gone, since the other direction is still open.
TEST_F(HostileClientsTest, AHalfClosedClientStillGetsItsAnswer) {
    RawConnection connection(Port());
    connection.Send("GET /probe HTTP/1.1\r\nHost: a\r\n\r\n");
    connection.ShutdownSending();
    std::string answer = connection.ReadUntilClosed();
    EXPECT_EQ(StatusOf(answer), 200);
    EXPECT_NE(answer.find("<html"), std::string::npos);
}

TEST_F(HostileClientsTest, ATricklingClientIsCutOffAfterTheHeaderTime) {
    services_server::ServicesOptions options;
    options.limits.headerTimeout = 400ms;
    // SetUp has already started a server with the default limits; this second start puts the 400
    // ms header time into force.
    ASSERT_TRUE(services.Start(options));
    RawConnection connection(Port());
    connection.Send("GET /probe HTTP/1.1\r\n");
    auto start = std::chrono::steady_clock::now();
    bool closed = false;
    for (int i = 0; i < 30 && !closed; ++i) {
        connection.Send("X-Slow: 1\r\n");  // one line every 100 ms: each read succeeds, the whole header never ends
        // The check also sets the pace, waiting up to 100 ms for a close. A timeout restarted by
        // each line would never fire, and the loop would run its full 30 rounds, about 3 seconds,
        // past the 1.5 seconds allowed below.
        closed = connection.ClosedWithin(100ms);
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

TEST_F(HostileClientsTest, LoggedPathsCannotForgeLinesOrDriveTheTerminal) {
    // The path carries an encoded line feed, an escape character and U+202E, which reverses the
    // direction of text. Connection: close lets Exchange return on the close rather than at its
    // time limit.
    Exchange("GET /x%0Aservices:%20forged%1b[31m%E2%80%AEtxt HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    Exchange("GET /probe\x1b[2J HTTP/1.1\r\nHost: a\r\n\r\n");
    bool seen = false;
    for (const std::string& line : services.LogLines()) {
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
        EXPECT_EQ(line.find("\xE2\x80\xAE"), std::string::npos) << line;
        // The doubled backslashes stand for single ones in the log: the control characters must
        // appear as visible escapes, not vanish, so the line still shows what was asked for.
        seen = seen || line.find("/x\\nservices: forged\\x1b[31m\\u202etxt 404") != std::string::npos;
    }
    EXPECT_TRUE(seen);
}

TEST(ServicesListenTest, APortInUseIsAClearFailure) {
    ServicesTestServer first;
    ASSERT_TRUE(first.Start());
    services_server::ServicesOptions options;
    options.port = first.Server().Port();
    std::vector<std::string> lines;
    // The callback refers to the vector, so the vector is declared before the server and outlives
    // it.
    options.log = [&](const std::string& line) { lines.push_back(line); };
    services_server::ServicesServer second(options);
    EXPECT_FALSE(second.Start());
    EXPECT_FALSE(second.IsRunning());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("cannot listen on 127.0.0.1:" + std::to_string(options.port)), std::string::npos);
    EXPECT_NE(lines.back().find("in use"), std::string::npos) << lines.back();
    EXPECT_EQ(first.Client().Get("/probe")->status, 200);
}

// A thousand connections that trickle their headers hold no thread: ordinary clients keep being answered
// quickly, and a stop still takes well under a second.
TEST_F(HostileClientsTest, SlowClientsStarveNoOneAndDoNotHoldUpAStop) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 1000; ++i) {
        slow.push_back(std::make_unique<RawConnection>(Port()));
        ASSERT_TRUE(slow.back()->IsOpen()) << i;
        slow.back()->Send("GET /probe HTTP/1.1\r\nHost: a\r\n");
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            // This thread only sends. The main thread meanwhile calls nothing but StillOpen, which
            // changes no member; ClosedWithin does change one and waits until this thread has been
            // joined.
            for (auto& connection : slow) connection->Send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(200ms);
        }
    });
    // One list for each client thread, created up front, so the threads share no list and need no
    // lock.
    std::vector<std::vector<double>> latencies(8);
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client = services.Client();
            for (int i = 0; i < 60; ++i) {
                auto start = std::chrono::steady_clock::now();
                httplib::Result result = client.Get(i % 2 ? "/probe" : "/");
                double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                // A failed request counts as an enormous latency, so it weighs on the percentile
                // instead of dropping out of it.
                latencies[c].push_back(result && result->status == 200 ? millis : 1e9);
            }
        });
    }
    for (std::thread& client : clients) client.join();
    std::vector<double> all;
    for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    // With 8 * 60 = 480 latencies this is index 475, leaving four slower ones above it. Four
    // failed requests would still pass; a fifth would land here.
    double p99 = all[all.size() * 99 / 100];
    // A loose bound: what this catches is starvation (answers waiting seconds for slow clients to go);
    // scripts/hostile-services measures the 100 ms p99 on a quiet machine.
    EXPECT_LT(p99, 1000) << "p99 " << p99 << " ms";
    std::size_t open = 0;
    // StillOpen is also false once bytes have arrived, so a slow connection that was sent an error
    // counts as dropped.
    for (auto& connection : slow) open += connection->StillOpen() ? 1 : 0;
    EXPECT_GT(open, 990u) << "slow connections were dropped rather than held";

    auto start = std::chrono::steady_clock::now();
    // The trickle is still running here, because a stop has to cut off clients that keep sending.
    services.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    done = true;
    trickle.join();
    std::size_t closed = 0;
    for (auto& connection : slow) closed += connection->ClosedWithin(50ms) ? 1 : 0;
    EXPECT_EQ(closed, slow.size()) << "a stop left connections open";
}

}  // namespace
