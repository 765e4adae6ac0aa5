/*
 * Checks how the storage behaves on databases prepared by raw SQL: one marked with a newer version
 * is refused, one in the first layout is brought forward with its rows, and the leaderboard and
 * rank queries keep to the score index. Each test runs once for SQLite and once for PostgreSQL on
 * the server object held by the fixture. The SQL goes in before the server starts or the storage
 * is opened, and the results are read from the HTTP routes, the log or the query plans.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/ServicesTestServer.h"

using nlohmann::json;

namespace {

// The tables as the first release made them: no version row, no counts.
std::string FirstReleaseSchema(StorageEngine engine) {
    if (engine == StorageEngine::sqlite) {
        // Plain DESC is enough for SQLite, which sorts NULL below every value, so unscored
        // documents come last by themselves. PostgreSQL puts NULL first in descending order, hence
        // the NULLS LAST in its indexes.
        return "CREATE TABLE users (uid TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, created INTEGER NOT NULL);"
               "CREATE TABLE documents (collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL,"
               " score INTEGER, avatar_id INTEGER, updated INTEGER NOT NULL, PRIMARY KEY (collection, id));"
               "CREATE INDEX documents_by_score ON documents (collection, score DESC, id);"
               "CREATE INDEX documents_by_avatar ON documents (collection, avatar_id DESC, id);"
               "CREATE TABLE events (id INTEGER PRIMARY KEY, name TEXT NOT NULL, parameters TEXT NOT NULL,"
               " received INTEGER NOT NULL);";
    }
    // PostgreSQL arrived with versions; its version 1 has the same tables and a version row.
    return "CREATE TABLE schema_version (version integer NOT NULL); INSERT INTO schema_version VALUES (1);"
           "CREATE TABLE users (uid text COLLATE \"C\" PRIMARY KEY, token_hash text NOT NULL UNIQUE,"
           " created bigint NOT NULL);"
           "CREATE TABLE documents (collection text COLLATE \"C\" NOT NULL, id text COLLATE \"C\" NOT NULL,"
           " body text NOT NULL, score bigint, avatar_id bigint, updated bigint NOT NULL,"
           " PRIMARY KEY (collection, id));"
           "CREATE INDEX documents_by_score ON documents (collection, score DESC NULLS LAST, id);"
           "CREATE INDEX documents_by_avatar ON documents (collection, avatar_id DESC NULLS LAST, id);"
           "CREATE TABLE events (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name text NOT NULL,"
           " parameters text NOT NULL, received bigint NOT NULL);";
}

// GoogleTest builds a new fixture for each test and engine, so the server is given its engine
// before the test body runs and no test sees another's server object.
class StorageSchemaTest : public ::testing::TestWithParam<StorageEngine> {
protected:
    StorageSchemaTest() : services(GetParam()) {}
    ServicesTestServer services;
};

TEST_P(StorageSchemaTest, ANewerSchemaIsRefusedAndLeftAlone) {
    ASSERT_TRUE(services.Start());
    ServicesTestServer::SignIn user = services.NewUser();
    ASSERT_EQ(services.PutDocument(user.uid, user.token, R"({"score": 5})")->status, 200);
    services.Stop();
    // The version is raised after Stop(), so it is the next Start() that meets it. The document
    // written before is the witness that data survives: the rank route must count it once the
    // version is put back.
    ASSERT_TRUE(services.ExecuteSql("UPDATE schema_version SET version = 99"));

    // SQLite's version 4 dropped the count tables, which its services never read.
    std::string latest = GetParam() == StorageEngine::sqlite ? "4" : "3";
    EXPECT_FALSE(services.Start());
    EXPECT_TRUE(services.Logged("schema version 99, newer than version " + latest)) << "no clear reason logged";

    // Put back, the database serves as before: the refusal changed nothing.
    ASSERT_TRUE(services.ExecuteSql("UPDATE schema_version SET version = " + latest));
    ASSERT_TRUE(services.Start());
    EXPECT_EQ(ParseJson(services.Client().Get(("/v1/rank/" + user.uid).c_str())->body)["total"], 1);
}

TEST_P(StorageSchemaTest, AVersionOneDatabaseIsMigratedWithItsDocuments) {
    ASSERT_TRUE(services.ExecuteSql(FirstReleaseSchema(GetParam())));
    // Two of the three rows have a score, so a correct count is 2, while a count of all documents
    // would give 3. The score 30 stands behind 50 and therefore ranks second.
    ASSERT_TRUE(services.ExecuteSql(
        "INSERT INTO documents (collection, id, body, score, avatar_id, updated) VALUES"
        " ('data', 'AAAAAAAAAAAAAAAAAAAAAAAAAAAA', '{\"score\":30}', 30, NULL, 0),"
        " ('data', 'BBBBBBBBBBBBBBBBBBBBBBBBBBBB', '{\"score\":50}', 50, NULL, 0),"
        " ('data', 'CCCCCCCCCCCCCCCCCCCCCCCCCCCC', '{}', NULL, NULL, 0)"));
    ASSERT_TRUE(services.Start());
    json rank = ParseJson(services.Client().Get("/v1/rank/AAAAAAAAAAAAAAAAAAAAAAAAAAAA")->body);
    EXPECT_EQ(rank["rank"], 2);
    EXPECT_EQ(rank["total"], 2) << "the count of scored documents was not filled in";
    EXPECT_EQ(ParseJson(services.Client().Get("/v1/data/BBBBBBBBBBBBBBBBBBBBBBBBBBBB")->body)["score"], 50);

    // Started again, the migrated database is taken as it is.
    ASSERT_TRUE(services.Start());
    EXPECT_EQ(ParseJson(services.Client().Get("/v1/rank/BBBBBBBBBBBBBBBBBBBBBBBBBBBB")->body)["total"], 2);

    // Writes go on in the migrated tables (nothing left of a step before points at a table gone).
    ServicesTestServer::SignIn user = services.NewUser();
    // The first write adds a third scored document and the second rewrites it, so the total must
    // be 3, not 4. The score 45 lies between 50 and 30, which makes it second.
    ASSERT_EQ(services.PutDocument(user.uid, user.token, R"({"score": 40})")->status, 200);
    ASSERT_EQ(services.PutDocument(user.uid, user.token, R"({"score": 45})")->status, 200);
    json own = ParseJson(services.Client().Get(("/v1/rank/" + user.uid).c_str())->body);
    EXPECT_EQ(own["rank"], 2);
    EXPECT_EQ(own["total"], 3);
}

TEST_P(StorageSchemaTest, LeaderboardAndRankWalkTheScoreIndex) {
    // Starting the server once creates the tables that the raw fill inserts into.
    ASSERT_TRUE(services.Start());
    services.Stop();
    // Enough documents that a planner would rather scan the table if the index did not serve.
    std::string fill =
        GetParam() == StorageEngine::sqlite
            ? "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999)"
              " INSERT INTO documents (collection, id, body, score, avatar_id, updated)"
              " SELECT 'data', printf('u%027d', i), '{\"displayName\":\"someone with a name\"}',"
              " (i * 7919) % 5000, 1, 0"
              " FROM n; ANALYZE"
            : "INSERT INTO documents (collection, id, body, score, avatar_id, updated)"
              " SELECT 'data', 'u' || lpad(i::text, 27, '0'), '{\"displayName\":\"someone with a name\"}',"
              " (i * 7919) % 5000, 1, 0 FROM generate_series(0, 4999) AS i";
    // The scores are scattered but distinct: 7919 shares no factor with 5000, so the 5000 rows
    // take each value from 0 to 4999 once. Row 1 gets 2919, row 2 gets 838.
    ASSERT_TRUE(services.ExecuteSql(fill));
    if (GetParam() == StorageEngine::postgresql) {
        // Kept apart from the fill because PostgreSQL refuses VACUUM inside a transaction block,
        // and several statements sent in one query string form one. SQLite gets its statistics
        // from the ANALYZE that ends its fill.
        ASSERT_TRUE(services.ExecuteSql("VACUUM ANALYZE documents"));
    }
    auto storage = services.OpenStorage();
    ASSERT_TRUE(storage);
    std::string plans = storage->QueryPlans("data", "u000000000000000000000001000");
    SCOPED_TRACE(plans);
    EXPECT_NE(plans.find("documents_by_score"), std::string::npos);
    EXPECT_NE(plans.find("rank by score"), std::string::npos);
    // PostgreSQL sums the per-score counts; SQLite counts on the index.
    if (GetParam() == StorageEngine::postgresql) {
        EXPECT_NE(plans.find("score_counts"), std::string::npos);
    }
    // These are the planners' own words for a full scan or an extra sort, from both engines. The
    // newline after "SCAN documents" matters: SQLite also writes "SCAN documents USING INDEX ...",
    // which walks an index and must pass.
    for (const char* scan : {"SCAN documents\n", "Seq Scan", "Bitmap", "USE TEMP B-TREE", "Sort"}) {
        EXPECT_EQ(plans.find(scan), std::string::npos) << scan;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StorageSchemaTest,
                         ::testing::Values(StorageEngine::sqlite, StorageEngine::postgresql),
                         [](const auto& info) { return EngineName(info.param); });

}  // namespace
