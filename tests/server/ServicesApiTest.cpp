/*
 * Runs the HTTP services as a client would and checks each endpoint's answers, once on SQLite and
 * once on PostgreSQL. Most tests sign in anonymous users, write their documents with the token
 * they received, then read them back through the document, leaderboard, rank and query endpoints.
 * Refused requests are followed by a read, to show that nothing was stored. Two tests write from
 * several threads at once, and others restart the server or open its storage after a stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/ServicesTestServer.h"

using nlohmann::json;

namespace {

// Builds a document with every field the leaderboard shows. Tests that need a field missing or of
// the wrong type write their JSON by hand.
std::string Document(const std::string& uid, int score, const std::string& name = "Tofu", int avatar = 1) {
    return json{{"uid", uid}, {"displayName", name}, {"avatarId", avatar}, {"score", score}, {"country", "vn"}}.dump();
}

// Every endpoint's answers, the same on each storage engine.
class ServicesApiTest : public ::testing::TestWithParam<StorageEngine> {
protected:
    // The test parameter picks the storage engine before SetUp starts the server on it.
    ServicesApiTest() : services(GetParam()) {}
    void SetUp() override { ASSERT_TRUE(services.Start()); }

    // The stored document of a user, or null when there is none.
    json StoredDocument(const std::string& uid) {
        httplib::Result result = services.Client().Get(("/v1/data/" + uid).c_str());
        EXPECT_TRUE(result);
        // A request that got no answer also gives null, but the check above has by then marked the
        // test as failed.
        if (!result || result->status == 404) return nullptr;
        EXPECT_EQ(result->status, 200);
        return ParseJson(result->body);
    }

    httplib::Result Rank(const std::string& uid) { return services.Client().Get(("/v1/rank/" + uid).c_str()); }

    // Every listed player's own rank is their place on the leaderboard, of `total` scored documents.
    void ExpectRanksMatchTheLeaderboard(size_t total) {
        // The leaderboard stops at 100 entries, so this comparison only works for totals up to
        // 100.
        json board = ParseJson(services.Client().Get("/")->body);
        ASSERT_EQ(board.size(), total);
        for (const json& entry : board) {
            httplib::Result result = Rank(entry["uid"]);
            ASSERT_TRUE(result);
            ASSERT_EQ(result->status, 200) << result->body;
            json answer = ParseJson(result->body);
            EXPECT_EQ(answer["rank"], entry["rank"]) << entry.dump();
            EXPECT_EQ(answer["score"], entry["score"]) << entry.dump();
            EXPECT_EQ(answer["uid"], entry["uid"]);
            EXPECT_EQ(answer["total"], static_cast<int>(total));
        }
    }

    ServicesTestServer services;
};

TEST_P(ServicesApiTest, AnonymousSignInGivesDistinctIdsOfLettersAndDigits) {
    ServicesTestServer::SignIn first = services.NewUser();
    ServicesTestServer::SignIn second = services.NewUser();
    for (const auto& user : {first, second}) {
        ASSERT_EQ(user.uid.size(), 28u) << user.uid;
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
        for (char c : user.uid) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << user.uid;
        EXPECT_GE(user.token.size(), 32u);
    }
    EXPECT_NE(first.uid, second.uid);
    EXPECT_NE(first.token, second.token);
}

TEST_P(ServicesApiTest, OnlyTheOwnersTokenWritesTheDocument) {
    ServicesTestServer::SignIn owner = services.NewUser();
    ServicesTestServer::SignIn other = services.NewUser();
    ASSERT_EQ(services.PutDocument(owner.uid, owner.token, Document(owner.uid, 10))->status, 200);

    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
    };
    std::string wrongToken = owner.token;
    // Swaps the last character for a different one. The token keeps its length and alphabet, so
    // only the comparison with the stored tokens can refuse it.
    wrongToken.back() = wrongToken.back() == '0' ? '1' : '0';
    // 401 means that the token identifies nobody; 403 means that it belongs to a user, but not to
    // the owner of this document.
    const std::vector<Case> cases = {
        {"no Authorization header", {}, 401},
        {"empty bearer", {{"Authorization", "Bearer "}}, 401},
        {"another scheme", {{"Authorization", "Basic " + owner.token}}, 401},
        {"a wrong token", {{"Authorization", "Bearer " + wrongToken}}, 401},
        {"a token with SQL in it", {{"Authorization", "Bearer ' OR '1'='1"}}, 401},
        {"another user's token", {{"Authorization", "Bearer " + other.token}}, 403},
    };
    for (const Case& test : cases) {
        httplib::Result result = services.Client().Put(("/v1/data/" + owner.uid).c_str(), test.headers,
                                                       Document(owner.uid, 999), "application/json");
        ASSERT_TRUE(result) << test.what;
        EXPECT_EQ(result->status, test.status) << test.what;
        EXPECT_TRUE(ParseJson(result->body).contains("error")) << test.what << ": " << result->body;
    }
    EXPECT_EQ(StoredDocument(owner.uid)["score"], 10) << "a refused write changed the document";

    ASSERT_EQ(services.PutDocument(owner.uid, owner.token, Document(owner.uid, 20))->status, 200);
    EXPECT_EQ(StoredDocument(owner.uid)["score"], 20);
}

TEST_P(ServicesApiTest, DocumentsAreAtMostFourKibibytes) {
    ServicesTestServer::SignIn user = services.NewUser();
    auto padded = [&](size_t size) {
        std::string prefix = R"({"uid":")" + user.uid + R"(","score":5,"note":")";
        std::string suffix = "\"}";
        // The filler makes up the exact size. With a 28-character id the prefix has 56 characters
        // and the suffix 2, so padded(4096) holds 4038 times x.
        return prefix + std::string(size - prefix.size() - suffix.size(), 'x') + suffix;
    };
    EXPECT_EQ(services.PutDocument(user.uid, user.token, padded(4096))->status, 200);
    // One byte more than the largest accepted document, which pins the limit exactly.
    EXPECT_EQ(services.PutDocument(user.uid, user.token, padded(4097))->status, 413);
    EXPECT_EQ(services.PutDocument(user.uid, user.token, padded(200 * 1024))->status, 413);
    // Comparing the whole document shows that the accepted one of 4096 bytes was neither cut nor
    // replaced.
    EXPECT_EQ(StoredDocument(user.uid), ParseJson(padded(4096))) << "a refused write changed the document";
    // The server keeps serving after refusing oversized bodies.
    EXPECT_EQ(services.Client().Get("/probe")->status, 200);
}

TEST_P(ServicesApiTest, MalformedDocumentsAreRefusedAndChangeNothing) {
    ServicesTestServer::SignIn user = services.NewUser();
    ServicesTestServer::SignIn other = services.NewUser();
    ASSERT_EQ(services.PutDocument(user.uid, user.token, Document(user.uid, 7))->status, 200);
    // Three kinds of mistakes: text that is not JSON, JSON that is not an object, and objects
    // whose known fields have the wrong type. A score must be a whole number and 99999999999 is
    // too large for it. The last body is well formed but names another user than the path does.
    const std::vector<std::string> bodies = {
        "",
        "{\"score\": 5",
        "not json",
        "[1, 2, 3]",
        "\"text\"",
        "42",
        R"({"score": "100"})",
        R"({"score": 30.5})",
        R"({"score": 99999999999})",
        R"({"avatarId": true})",
        R"({"displayName": 12})",
        R"({"country": null})",
        R"({"uid": ")" + other.uid + R"(", "score": 5})",
    };
    for (const std::string& body : bodies) {
        httplib::Result result = services.PutDocument(user.uid, user.token, body);
        ASSERT_TRUE(result) << body;
        EXPECT_EQ(result->status, 400) << body;
        EXPECT_TRUE(ParseJson(result->body).contains("error")) << body;
    }
    EXPECT_EQ(StoredDocument(user.uid), ParseJson(Document(user.uid, 7)));
    // The body that named the other user must not have created a document there either.
    EXPECT_EQ(StoredDocument(other.uid), nullptr);
}

TEST_P(ServicesApiTest, DocumentPathsMustBeUserIds) {
    ServicesTestServer::SignIn user = services.NewUser();
    // User ids have 28 characters, so a valid one with an x added is one too long. A path of the
    // wrong form gets 400, while a well-formed id without a document gets 404.
    for (const std::string& path : {std::string("/v1/data/short"), std::string("/v1/data/%27%3B%20DROP%20TABLE%20documents"),
                                    "/v1/data/" + user.uid + "x"}) {
        EXPECT_EQ(services.Client().Get(path.c_str())->status, 400) << path;
    }
    EXPECT_EQ(services.Client().Get(("/v1/data/" + user.uid).c_str())->status, 404) << "no document written yet";
}

TEST_P(ServicesApiTest, LeaderboardListsTheBestHundredWithRanks) {
    std::vector<int> scores;
    // As 101 is prime, the first 101 values are 0 to 100, each once; the last three repeat 0, 37
    // and 74. The hundred best therefore end at 3, leaving out 0, 0, 1 and 2.
    for (int i = 0; i < 104; ++i) scores.push_back((i * 37) % 101);  // includes ties
    std::vector<ServicesTestServer::SignIn> users;
    for (int score : scores) {
        users.push_back(services.NewUser());
        // The avatar is derived from the score, so an entry can be checked by its score alone,
        // even where two users are tied.
        ASSERT_EQ(services.PutDocument(users.back().uid, users.back().token,
                                       Document(users.back().uid, score, "cat", score % 40))->status, 200);
    }
    // A document without a score is no leaderboard entry.
    ServicesTestServer::SignIn unscored = services.NewUser();
    ASSERT_EQ(services.PutDocument(unscored.uid, unscored.token, R"({"displayName":"idle"})")->status, 200);

    httplib::Result result = services.Client().Get("/");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    json board = ParseJson(result->body);
    ASSERT_TRUE(board.is_array());
    ASSERT_EQ(board.size(), 100u);
    std::vector<int> best = scores;
    // Sorting through reverse iterators puts the highest score first.
    std::sort(best.rbegin(), best.rend());
    for (size_t i = 0; i < board.size(); ++i) {
        const json& entry = board[i];
        EXPECT_EQ(entry["rank"], static_cast<int>(i) + 1);
        EXPECT_EQ(entry["score"], best[i]) << "entry " << i;
        EXPECT_EQ(entry["avatarId"], best[i] % 40);
        EXPECT_EQ(entry["displayName"], "cat");
        EXPECT_EQ(entry["country"], "vn");
        EXPECT_EQ(entry["uid"].get<std::string>().size(), 28u);
        EXPECT_NE(entry["uid"], unscored.uid);
    }
}

TEST_P(ServicesApiTest, OwnRankIsThePlaceOnTheLeaderboard) {
    // Ties included: the rank orders them by user id, as the leaderboard does.
    const std::vector<int> scores = {40, 7, 99, 40, 0, 40, -3, 99, 12};
    std::vector<ServicesTestServer::SignIn> users;
    for (int score : scores) {
        users.push_back(services.NewUser());
        ASSERT_EQ(services.PutDocument(users.back().uid, users.back().token, Document(users.back().uid, score))->status,
                  200);
    }
    ServicesTestServer::SignIn unscored = services.NewUser();
    ASSERT_EQ(services.PutDocument(unscored.uid, unscored.token, R"({"displayName":"idle"})")->status, 200);

    ExpectRanksMatchTheLeaderboard(scores.size());
    // Documents gaining, losing and changing their scores, up, down and into ties.
    ASSERT_EQ(services.PutDocument(users[0].uid, users[0].token, R"({"displayName":"resting"})")->status, 200);
    // This user enters as the previous one leaves, so the total stays at nine.
    ASSERT_EQ(services.PutDocument(unscored.uid, unscored.token, Document(unscored.uid, 1000))->status, 200);
    ASSERT_EQ(services.PutDocument(users[1].uid, users[1].token, Document(users[1].uid, 8))->status, 200);
    // Falls from a tie at 99 into a tie at 12, so both groups have to be ordered anew.
    ASSERT_EQ(services.PutDocument(users[2].uid, users[2].token, Document(users[2].uid, 12))->status, 200);
    // Only the name changes here; the score is written again as 0 and the place must stay.
    ASSERT_EQ(services.PutDocument(users[4].uid, users[4].token, Document(users[4].uid, 0, "renamed"))->status, 200);
    ExpectRanksMatchTheLeaderboard(scores.size());
    EXPECT_EQ(ParseJson(Rank(unscored.uid)->body)["rank"], 1);
    EXPECT_EQ(ParseJson(Rank(users[6].uid)->body)["rank"], static_cast<int>(scores.size())) << "-3 is last";

    struct Case {
        std::string uid;
        int status;
    };
    // The last id decodes to exactly 28 characters, so its length alone would not give it away:
    // the quote, spaces and signs in it must be refused.
    const Case cases[] = {
        {users[0].uid, 404},             // its document has no score any more
        {services.NewUser().uid, 404},   // signed in, nothing written
        {std::string(28, 'Z'), 404},     // nobody's id
        {"short", 400},
        {"%27%20OR%201%3D1%20--%20aaaaaaaaaaaaaaaa", 400},
    };
    for (const Case& test : cases) {
        httplib::Result result = Rank(test.uid);
        ASSERT_TRUE(result) << test.uid;
        EXPECT_EQ(result->status, test.status) << test.uid;
        EXPECT_TRUE(ParseJson(result->body).contains("error")) << test.uid;
    }
}

TEST_P(ServicesApiTest, WritersPassingEachOtherAllLand) {
    // Two players swapping the same two scores over and over, in opposite directions at once.
    constexpr int writesEach = 60;
    ServicesTestServer::SignIn users[2] = {services.NewUser(), services.NewUser()};
    std::vector<int> refused(2, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client client = services.Client();
            httplib::Headers headers{{"Authorization", "Bearer " + users[i].token}};
            for (int n = 0; n < writesEach; ++n) {
                // The first user writes 5, 6, 5 and so on while the second writes 6, 5, 6. Each
                // write may move its user past the other, and after 60 writes the first ends at 6
                // and the second at 5.
                int score = (n + i) % 2 == 0 ? 5 : 6;
                httplib::Result result = client.Put(("/v1/data/" + users[i].uid).c_str(), headers,
                                                    Document(users[i].uid, score), "application/json");
                // Each thread counts in its own element and the checks wait for the joins, so no
                // lock is needed.
                if (!result || result->status != 200) ++refused[i];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(refused, std::vector<int>({0, 0}));
    // Ranks and leaderboard must still agree after all the crossing, which a lost or doubled move
    // would upset.
    ExpectRanksMatchTheLeaderboard(2);
}

TEST_P(ServicesApiTest, QueryOrdersByKnownNumericFieldsOnly) {
    std::vector<ServicesTestServer::SignIn> users;
    const int scores[] = {5, 50, 20};
    // The avatars rank the users differently from the scores: the first user has the lowest score
    // but the highest avatar. An answer sorted by the wrong field would show.
    const int avatars[] = {9, 1, 4};
    for (int i = 0; i < 3; ++i) {
        users.push_back(services.NewUser());
        ASSERT_EQ(services.PutDocument(users[i].uid, users[i].token,
                                       Document(users[i].uid, scores[i], "n", avatars[i]))->status, 200);
    }
    auto query = [&](const std::string& parameters) { return services.Client().Get(("/v1/data" + parameters).c_str()); };

    json top = ParseJson(query("?orderBy=score&limit=2")->body)["documents"];
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]["id"], users[1].uid);
    EXPECT_EQ(top[0]["data"]["score"], 50);
    EXPECT_EQ(top[1]["data"]["score"], 20);
    json byAvatar = ParseJson(query("?orderBy=avatarId")->body)["documents"];
    ASSERT_EQ(byAvatar.size(), 3u);
    EXPECT_EQ(byAvatar[0]["data"]["avatarId"], 9);
    EXPECT_EQ(byAvatar[2]["data"]["avatarId"], 1);

    // Field names must match exactly, including their case, and only the sortable ones are
    // accepted. A limit has to be a whole number from 1 to 500, with nothing after it; an empty
    // limit is refused rather than treated as absent.
    for (const char* bad : {"", "?limit=5", "?orderBy=displayName", "?orderBy=score%3B%20DROP%20TABLE%20documents",
                            "?orderBy=Score", "?orderBy=score&limit=0", "?orderBy=score&limit=501",
                            "?orderBy=score&limit=-1", "?orderBy=score&limit=5x", "?orderBy=score&limit="}) {
        httplib::Result result = query(bad);
        ASSERT_TRUE(result) << bad;
        EXPECT_EQ(result->status, 400) << bad;
        EXPECT_TRUE(ParseJson(result->body).contains("error")) << bad;
    }
    // The largest limit allowed; with fewer documents than that, all of them come back.
    EXPECT_EQ(ParseJson(query("?orderBy=score&limit=500")->body)["documents"].size(), 3u);
}

TEST_P(ServicesApiTest, RewritesKeepBothOrderingsWhicheverKeysChange) {
    ServicesTestServer::SignIn other = services.NewUser();
    // The fixed point for both orderings: score 20 and avatar 5. No rewrite below uses either
    // value, so no tie can blur the expected order.
    ASSERT_EQ(services.PutDocument(other.uid, other.token, Document(other.uid, 20, "o", 5))->status, 200);
    ServicesTestServer::SignIn user = services.NewUser();
    struct Rewrite {
        std::optional<int> score;
        int avatar;
        const char* name;
    };
    // Score and avatar both new, then neither, one, the other, both, and the score gone and back.
    const Rewrite rewrites[] = {{10, 3, "a"}, {10, 3, "b"}, {30, 3, "c"}, {30, 7, "d"},
                                {5, 1, "e"},  {std::nullopt, 9, "f"}, {25, 9, "g"}};
    for (const Rewrite& rewrite : rewrites) {
        SCOPED_TRACE(rewrite.name);
        json document = {{"uid", user.uid}, {"displayName", rewrite.name}, {"avatarId", rewrite.avatar}};
        // Without a score the field is left out altogether, rather than written as null.
        if (rewrite.score) document["score"] = *rewrite.score;
        ASSERT_EQ(services.PutDocument(user.uid, user.token, document.dump())->status, 200);

        EXPECT_EQ(ParseJson(services.Client().Get(("/v1/data/" + user.uid).c_str())->body), document);
        json byScore = ParseJson(services.Client().Get("/v1/data?orderBy=score")->body)["documents"];
        // Still two for the rewrite without a score: this query lists such a document too, behind
        // the scored one, unlike the leaderboard, which leaves it out.
        ASSERT_EQ(byScore.size(), 2u);
        bool ahead = rewrite.score && *rewrite.score > 20;
        EXPECT_EQ(byScore[0]["id"], ahead ? user.uid : other.uid);
        json byAvatar = ParseJson(services.Client().Get("/v1/data?orderBy=avatarId")->body)["documents"];
        ASSERT_EQ(byAvatar.size(), 2u);
        // The avatar order must follow its own key: in the rewrite without a score the avatar is
        // 9, so the user leads here while coming last by score.
        EXPECT_EQ(byAvatar[0]["id"], rewrite.avatar > 5 ? user.uid : other.uid);
        httplib::Result rank = services.Client().Get(("/v1/rank/" + user.uid).c_str());
        if (rewrite.score) {
            EXPECT_EQ(ParseJson(rank->body)["rank"], ahead ? 1 : 2);
        } else {
            EXPECT_EQ(rank->status, 404);
        }
    }
}

TEST_P(ServicesApiTest, ConcurrentWritersAllLand) {
    // Writes arriving together share commits; each must still land, and land last-write-wins per user.
    constexpr int writers = 8;
    constexpr int writesEach = 40;
    std::vector<ServicesTestServer::SignIn> users;
    for (int i = 0; i < writers; ++i) users.push_back(services.NewUser());
    std::vector<int> refused(writers, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        threads.emplace_back([&, i] {
            // A client for each thread gives each its own connection, so the writes can reach the
            // server at the same time.
            httplib::Client client = services.Client();
            httplib::Headers headers{{"Authorization", "Bearer " + users[i].token}};
            for (int n = 1; n <= writesEach; ++n) {
                httplib::Result result = client.Put(("/v1/data/" + users[i].uid).c_str(), headers,
                                                    Document(users[i].uid, i * 1000 + n), "application/json");
                if (!result || result->status != 200) ++refused[i];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < writers; ++i) {
        EXPECT_EQ(refused[i], 0) << "writer " << i;
        EXPECT_EQ(StoredDocument(users[i].uid)["score"], i * 1000 + writesEach) << "writer " << i;
    }
    json board = ParseJson(services.Client().Get("/")->body);
    ASSERT_EQ(board.size(), static_cast<size_t>(writers));
    // The last write of the last writer, 7 * 1000 + 40 = 7040, is the highest of all.
    EXPECT_EQ(board[0]["score"], (writers - 1) * 1000 + writesEach);
}

TEST_P(ServicesApiTest, EventsAreStoredAndBadBatchesRefused) {
    auto post = [&](const std::string& body) { return services.Client().Post("/v1/events", body, "application/json"); };
    // Parameters are optional, as the second event shows, and their values may be text or numbers.
    json batch = {{"events",
                   {{{"name", "level_start"}, {"parameters", {{"level", "3"}}}},
                    {{"name", "player_share"}},
                    {{"name", "ad_impression"}, {"parameters", {{"ad_platform", "house"}, {"value", 0.002}}}}}}};
    httplib::Result accepted = post(batch.dump());
    ASSERT_EQ(accepted->status, 200);
    EXPECT_EQ(ParseJson(accepted->body)["accepted"], 3);

    std::string tooMany = R"({"events":[)";
    // 101 events, with a comma before each one but the first.
    for (int i = 0; i < 101; ++i) tooMany += std::string(i ? "," : "") + R"({"name":"level_start"})";
    tooMany += "]}";
    // A batch is taken whole or not at all: in the fourth one the first event is valid and only
    // the second has a bad name. The others cover an array as a parameter value, an event without
    // a name and too many events.
    for (const std::string& bad : {std::string("not json"), std::string("[]"), std::string(R"({"events":[]})"),
                                   std::string(R"({"events":[{"name":"ok"},{"name":"bad name"}]})"),
                                   std::string(R"({"events":[{"name":"level_start","parameters":{"x":[1]}}]})"),
                                   std::string(R"({"events":[{"parameters":{}}]})"), tooMany}) {
        EXPECT_EQ(post(bad)->status, 400) << bad.substr(0, 80);
    }
    // These spaces are not valid JSON either, but the size is what gets reported: 413, not 400.
    EXPECT_EQ(post(std::string(70 * 1024, ' '))->status, 413);

    // The server is stopped before the test opens the storage itself, so the counts come from what
    // was stored, not from a running server's memory.
    services.Stop();
    auto storage = services.OpenStorage();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->CountEvents(""), 3) << "a refused batch stored something";
    EXPECT_EQ(storage->CountEvents("level_start"), 1);
}

TEST_P(ServicesApiTest, UsersAndDocumentsSurviveARestart) {
    ServicesTestServer::SignIn user = services.NewUser();
    ASSERT_EQ(services.PutDocument(user.uid, user.token, Document(user.uid, 12))->status, 200);
    // A second start serves as the restart. The data must still be there, and the write after it
    // shows that the token issued before remains valid.
    ASSERT_TRUE(services.Start());
    EXPECT_EQ(StoredDocument(user.uid)["score"], 12);
    EXPECT_EQ(services.PutDocument(user.uid, user.token, Document(user.uid, 13))->status, 200);
}

TEST_P(ServicesApiTest, TokensNeverReachTheLog) {
    ServicesTestServer::SignIn user = services.NewUser();
    services.PutDocument(user.uid, user.token, Document(user.uid, 3));
    services.PutDocument(user.uid, user.token, "not json");
    // The real token with one character added: the token is refused, yet a log that quoted it
    // would contain the real one and be caught below.
    services.PutDocument(user.uid, user.token + "0", Document(user.uid, 3));
    std::vector<std::string> lines = services.LogLines();
    ASSERT_FALSE(lines.empty());
    bool requestLogged = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(user.token), std::string::npos) << line;
        // Without proof that requests are logged at all, an empty or unrelated log would pass the
        // search for the token.
        requestLogged = requestLogged || line.find("PUT /v1/data/" + user.uid) != std::string::npos;
    }
    EXPECT_TRUE(requestLogged);
}

TEST_P(ServicesApiTest, UnknownPathsAnswerJsonErrors) {
    // The last path starts like a document's but has one part too many, so it is an unknown path
    // with 404 rather than a bad id with 400.
    for (const char* path : {"/nothing", "/v1", "/v1/data/a/b"}) {
        httplib::Result result = services.Client().Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        EXPECT_TRUE(ParseJson(result->body).contains("error")) << path << ": " << result->body;
    }
}

TEST_P(ServicesApiTest, ProbeAnswersAPage) {
    httplib::Result result = services.Client().Get("/probe");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // Compares only the beginning, so that a charset may follow the type.
    EXPECT_EQ(result->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    EXPECT_NE(result->body.find("<html"), std::string::npos);
}

// Runs each test above once for each engine, with the engine's name in the test name so that a
// failure tells which one it was.
INSTANTIATE_TEST_SUITE_P(Engines, ServicesApiTest,
                         ::testing::Values(StorageEngine::sqlite, StorageEngine::postgresql),
                         [](const auto& info) { return EngineName(info.param); });

}  // namespace
