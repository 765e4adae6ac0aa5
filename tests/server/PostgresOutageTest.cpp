/*
 * Checks how the services behave when PostgreSQL goes away while they run, and when it cannot be
 * reached at the start. A running server must answer 503 for whatever needs the database, then
 * recover without a restart; a starting one must refuse to start. Log lines are counted in both
 * cases, since an outage should be noted once.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/ServicesTestServer.h"

using nlohmann::json;

namespace {

// Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
int Count(const std::vector<std::string>& lines, const std::string& part) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
}

TEST(PostgresOutageTest, AnswersServiceUnavailableWhileTheDatabaseIsAwayAndResumesByItself) {
    ServicesTestServer services(StorageEngine::postgresql);
    ASSERT_TRUE(services.Start());
    ServicesTestServer::SignIn user = services.NewUser();
    ASSERT_EQ(services.PutDocument(user.uid, user.token, R"({"score": 40})")->status, 200);
    std::string document = "/v1/data/" + user.uid;

    ASSERT_TRUE(ServicesTestServer::Postgres().Stop());
    httplib::Client client = services.Client();
    struct Case {
        const char* what;
        httplib::Result result;
    };
    // The six requests are sent while this array is being filled, so all of them meet the stopped
    // database before the first result is checked.
    Case away[] = {
        {"read", client.Get(document.c_str())},
        {"write", services.PutDocument(user.uid, user.token, R"({"score": 41})")},
        {"leaderboard", client.Get("/")},
        {"rank", client.Get(("/v1/rank/" + user.uid).c_str())},
        {"sign-in", client.Post("/v1/auth/anonymous", "", "application/json")},
        {"events", client.Post("/v1/events", R"({"events":[{"name":"level_start"}]})", "application/json")},
    };
    for (Case& test : away) {
        ASSERT_TRUE(test.result) << test.what;
        EXPECT_EQ(test.result->status, 503) << test.what;
        EXPECT_EQ(ParseJson(test.result->body)["error"], "storage unavailable") << test.what;
        EXPECT_EQ(test.result->get_header_value("Retry-After"), "1") << test.what;
    }
    EXPECT_EQ(client.Get("/probe")->status, 200) << "what needs no database goes on";
    EXPECT_EQ(Count(services.LogLines(), "the database is unreachable"), 1)
        << "one line when it goes, not one a request";

    std::string error;
    ASSERT_TRUE(ServicesTestServer::Postgres().Start(error)) << error;
    httplib::Result back = client.Get(document.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200) << "the first request after the database came back";
    // Still 40: the write of 41 was answered with 503 and must not be applied later, once the
    // database is back.
    EXPECT_EQ(ParseJson(back->body)["score"], 40) << "the refused write changed the document";
    EXPECT_EQ(services.PutDocument(user.uid, user.token, R"({"score": 42})")->status, 200);
    EXPECT_EQ(ParseJson(client.Get("/")->body)[0]["score"], 42);
    EXPECT_EQ(Count(services.LogLines(), "the database is reachable again"), 1);
}

TEST(PostgresOutageTest, AnUnreachableDatabaseStopsTheStart) {
    std::vector<std::string> lines;
    services_server::ServicesOptions options;
    // A host that begins with a slash names a folder holding a Unix socket. This folder does not
    // exist, so the connection fails without any network.
    options.databasePath = "postgresql://tofuhop:hunter22@/tofuhop?host=/nonexistent-tofu-folder";
    options.log = [&](const std::string& line) { lines.push_back(line); };
    services_server::ServicesServer server(options);
    EXPECT_FALSE(server.Start());
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(Count(lines, "cannot reach the PostgreSQL database"), 1);
    EXPECT_EQ(Count(lines, "host=/nonexistent-tofu-folder"), 1) << "the log says which database";
    EXPECT_EQ(Count(lines, "hunter22"), 0) << "a password reached the log";
}

}  // namespace
