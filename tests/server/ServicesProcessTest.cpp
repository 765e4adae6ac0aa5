/*
 * Runs the services program as real child processes and checks what remains after one is killed,
 * and how a start without a reachable database ends. In the kill tests a ServicesTestServer
 * supplies just the database, and it is declared before the processes so that it outlives them.
 * WriteUntilKilled notes each writer's last score answered with 200. ExpectNothingAcknowledgedLost
 * then reads the scores back through a process that is still alive or newly started.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/ServicesTestServer.h"
#include "support/ChildProcess.h"
#include "support/ServicesProcess.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

const std::string servicesProgram = std::string(TOFU_BINARY_DIR) + "/server/tofuhop-services";

// Builds a new client on each call, so the writer threads share no connection. The timeouts are in
// seconds and bound how long a call waits on a process that has died.
httplib::Client ClientOf(const ServicesProcess& process) {
    httplib::Client client("127.0.0.1", process.Port());
    client.set_connection_timeout(2);
    client.set_read_timeout(5);
    return client;
}

// A failed request gives an empty uid and token instead of a test failure.
ServicesTestServer::SignIn SignIn(const ServicesProcess& through) {
    httplib::Result result = ClientOf(through).Post("/v1/auth/anonymous", "", "application/json");
    if (!result || result->status != 200) return {};
    json answer = ParseJson(result->body);
    return {answer["uid"], answer["token"]};
}

// Just the score varies between calls for one user, so a document read back tells by its score
// which write it came from.
httplib::Result Put(const ServicesProcess& through, const ServicesTestServer::SignIn& user, int score) {
    json document{{"uid", user.uid}, {"displayName", "two"}, {"avatarId", 3}, {"score", score}, {"country", "jp"}};
    return ClientOf(through).Put(("/v1/data/" + user.uid).c_str(), {{"Authorization", "Bearer " + user.token}},
                                document.dump(), "application/json");
}

// The two vectors run in parallel: index i is the same writer in both.
struct Acknowledged {
    std::vector<ServicesTestServer::SignIn> users;
    std::vector<int> scores;  // each user's last answered score
};

// Four writers, signed in through `signIn`, write rising scores through `victim` until it is killed after 200.
Acknowledged WriteUntilKilled(const ServicesProcess& signIn, ServicesProcess& victim) {
    constexpr int writers = 4;
    Acknowledged written;
    for (int i = 0; i < writers; ++i) written.users.push_back(SignIn(signIn));
    // Sized before the threads start, so nothing reallocates under them and each thread writes its
    // own element without a lock.
    written.scores.assign(writers, 0);
    // Counts answered writes over all four writers together, so 200 is a total and not a number
    // per writer.
    std::atomic<int> writes{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        threads.emplace_back([&, i] {
            // No upper bound: a writer ends when a request fails, which the kill brings about.
            for (int score = 1;; ++score) {
                httplib::Result result = Put(victim, written.users[i], score);
                if (!result || result->status != 200) return;
                // Noted only after the 200 arrives. If the kill comes while score 51 is under way,
                // 50 stays noted.
                written.scores[i] = score;
                ++writes;
            }
        });
    }
    while (writes < 200) std::this_thread::sleep_for(1ms);
    // SIGKILL cannot be caught, so the process gets no chance to flush or close its database.
    victim.Process().Signal(SIGKILL);
    // The threads use this function's locals by reference, so they must end before it returns.
    // Joining also makes their scores visible here.
    for (std::thread& thread : threads) thread.join();
    // An end by signal is expected as 128 plus its number, 137 for SIGKILL, which tells it from an
    // ordinary exit.
    EXPECT_EQ(victim.Process().Wait(), 128 + SIGKILL);
    return written;
}

// The ASSERT lines leave this helper only; the calling test carries on after a fatal failure here.
void ExpectNothingAcknowledgedLost(const ServicesProcess& reader, const Acknowledged& written) {
    for (std::size_t i = 0; i < written.users.size(); ++i) {
        httplib::Result stored = ClientOf(reader).Get(("/v1/data/" + written.users[i].uid).c_str());
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->status, 200) << "writer " << i;
        int score = ParseJson(stored->body)["score"];
        // The write in flight at the kill may have landed unanswered, never one that was answered.
        EXPECT_GE(score, written.scores[i]) << "writer " << i << " lost an acknowledged write";
        // A writer sends its next score only after an answer, so at most one write is open. With
        // 50 answered, the database may hold 50 or 51.
        EXPECT_LE(score, written.scores[i] + 1) << "writer " << i;
    }
}

TEST(ServicesProcessTest, TwoProcessesServeTheSamePlayersAndAKilledOneLosesNothingAcknowledged) {
    ServicesTestServer database(StorageEngine::postgresql);  // its database, no server of its own
    ServicesProcess first;
    ServicesProcess second;
    ASSERT_TRUE(first.Start(servicesProgram, database.DatabaseAddress())) << first.Process().SeenLines();
    ASSERT_TRUE(second.Start(servicesProgram, database.DatabaseAddress())) << second.Process().SeenLines();

    // Signed in through one, written through the other, listed by both.
    ServicesTestServer::SignIn player = SignIn(first);
    ASSERT_EQ(player.uid.size(), 28u);
    ASSERT_EQ(Put(second, player, 77)->status, 200);
    // The first process never received the write and the second never did the sign-in, so equal
    // answers from both must come through the shared database.
    for (const ServicesProcess* through : {&first, &second}) {
        json board = ParseJson(ClientOf(*through).Get("/")->body);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0]["uid"], player.uid);
        EXPECT_EQ(board[0]["score"], 77);
        EXPECT_EQ(ParseJson(ClientOf(*through).Get(("/v1/rank/" + player.uid).c_str())->body)["rank"], 1);
    }

    // Writers keep writing through the second process until it is killed.
    Acknowledged written = WriteUntilKilled(first, second);
    ExpectNothingAcknowledgedLost(first, written);
    // The player with score 77 and the four writers make five entries.
    EXPECT_EQ(ParseJson(ClientOf(first).Get("/")->body).size(), 1u + written.users.size());
}

TEST(ServicesProcessTest, AKilledProcessOnSqliteLosesNothingAcknowledged) {
    ServicesTestServer database(StorageEngine::sqlite);  // its file, no server of its own
    ServicesProcess victim;
    ASSERT_TRUE(victim.Start(servicesProgram, database.DatabaseAddress())) << victim.Process().SeenLines();
    // One process both signs the writers in and takes their writes; the sign-ins are finished
    // before the first write starts.
    Acknowledged written = WriteUntilKilled(victim, victim);

    // A new process recovers the journal the killed one left.
    ServicesProcess after;
    // WriteUntilKilled has already waited for the killed process to end, so the two never have the
    // file open together.
    ASSERT_TRUE(after.Start(servicesProgram, database.DatabaseAddress())) << after.Process().SeenLines();
    ExpectNothingAcknowledgedLost(after, written);
    EXPECT_EQ(ParseJson(ClientOf(after).Get("/")->body).size(), written.users.size());

}

TEST(ServicesProcessTest, AnUnreachableDatabaseIsAClearErrorAndAFailedExit) {
    ChildProcess process;
    ChildProcess::Options options;
    options.readStandardError = true;
    ASSERT_TRUE(process.Start({servicesProgram, "--listen", "127.0.0.1:0", "--db",
                               "postgresql://tofuhop:hunter22@/tofuhop?host=/nonexistent-tofu-folder"},
                              options));
    std::string line = process.WaitForLine("cannot reach the PostgreSQL database", 10s);
    EXPECT_NE(line.find("host=/nonexistent-tofu-folder"), std::string::npos) << line;
    // Waiting for text that is not expected keeps collecting output for up to a second, so the
    // password check below covers lines printed after the error too.
    process.WaitForLine("no such line", 1s);  // the rest of what it said
    EXPECT_EQ(process.SeenLines().find("hunter22"), std::string::npos) << process.SeenLines();
    EXPECT_EQ(process.Wait(), 1);
}

}  // namespace
