/*
 * Checks the settings a services server runs with: the config table it serves, the country it
 * answers, the port it takes and the command line they come from. The server tests fill a
 * ServicesOptions and hand it to ServicesTestServer::Start, which overwrites host, port, database
 * path and log. The parsing tests call ServicesCommandLine and StorageSelection directly and need
 * no running server. Where a table of cases needs a server, each case gets a new one, so a log
 * line from one case cannot satisfy another.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/ServicesCommandLine.h"
#include "server/ServicesTestServer.h"
#include "server/StorageSelection.h"

using nlohmann::json;
using services_server::ServicesCommandLine;
using services_server::ServicesOptions;

namespace {

// An empty name gives the fixtures folder itself, which one case uses as a path that exists but is
// no file.
std::string Fixture(const char* name) {
    return std::string(TOFU_SOURCE_DIR) + "/tests/server/fixtures/" + name;
}

// Returns null when no answer came, which compares unequal to an empty object, so a lost request
// cannot pass for an empty table. EXPECT is used because ASSERT needs a function that returns
// void.
json ConfigEntries(ServicesTestServer& services) {
    httplib::Result result = services.Client().Get("/v1/config");
    EXPECT_TRUE(result);
    if (!result) return nullptr;
    EXPECT_EQ(result->status, 200);
    return ParseJson(result->body)["entries"];
}

TEST(RemoteConfigTest, ServesTheOperatorsValuesAsText) {
    ServicesTestServer services;
    ServicesOptions options;
    options.configPath = Fixture("remote-config.json");
    ASSERT_TRUE(services.Start(options));
    json entries = ConfigEntries(services);
    ASSERT_TRUE(entries.is_object());
    // The exact size also catches entries that the checks below do not name.
    EXPECT_EQ(entries.size(), 4u);
    // Values that are JSON in the file arrive as their JSON text; string values arrive unchanged, for the reader
    // to parse (and reject) itself.
    EXPECT_EQ(entries["AdConfigParam"], R"({"interGap":40})");
    EXPECT_EQ(entries["TestDevices"], R"(["device-one","device-two"])");
    // The comparison is with a string, so an entry served as the number 30.5 would fail.
    EXPECT_EQ(entries["RankingFetchTime"], "30.5");
    EXPECT_EQ(entries["RestrictedAge"], "yes");
}

TEST(RemoteConfigTest, ShippedDefaultsHoldTheFourKeys) {
    ServicesTestServer services;
    ServicesOptions options;
    options.configPath = std::string(TOFU_SOURCE_DIR) + "/server/config/default-config.json";
    ASSERT_TRUE(services.Start(options));
    json entries = ConfigEntries(services);
    // A missing key gives an empty text, which parses to a discarded value and fails the
    // comparison. Comparing parsed objects leaves key order and spacing free.
    json adConfig = ParseJson(entries.value("AdConfigParam", ""));
    EXPECT_EQ(adConfig, ParseJson(R"({"interGap":25,"appOpenGap":20,"collapseGap":20,"blockCount":20,
                                      "showNative":false,"showCollapse":false,"baitRate":0})"));
    EXPECT_EQ(entries["TestDevices"], "[]");
    EXPECT_EQ(entries["RankingFetchTime"], "0");
    EXPECT_EQ(entries["RestrictedAge"], "false");
}

TEST(RemoteConfigTest, BadOrMissingFilesServeAnEmptyTable) {
    struct Case {
        std::string path;
        std::string logged;
    };
    const Case cases[] = {
        {Fixture("broken-config.json"), "is not a JSON object"},
        {Fixture("no-such-file.json"), "not found"},
        {Fixture(""), "cannot be read"},  // a folder
        {"", "no remote-config file"},
    };
    for (const Case& test : cases) {
        ServicesTestServer services;
        ServicesOptions options;
        options.configPath = test.path;
        // A bad config file must not stop the server from starting, unlike a malformed country.
        // The log line is what tells the four cases apart, as the served table is empty in each.
        ASSERT_TRUE(services.Start(options)) << test.path;
        EXPECT_EQ(ConfigEntries(services), json::object()) << test.path;
        EXPECT_TRUE(services.Logged(test.logged)) << test.path << " should log: " << test.logged;
    }
}

TEST(GeolocationTest, AnswersTheConfiguredCountry) {
    struct Case {
        const char* configured;
        const char* code;
        const char* name;
    };
    // Lower case is accepted and answered in upper case, so "vn" gives "VN". A well-formed code
    // without a known name, here "XQ", still starts the server and answers an empty name.
    const Case cases[] = {{"US", "US", "United States"}, {"vn", "VN", "Vietnam"}, {"jp", "JP", "Japan"},
                          {"XQ", "XQ", ""}};
    for (const Case& test : cases) {
        ServicesTestServer services;
        ServicesOptions options;
        options.country = test.configured;
        ASSERT_TRUE(services.Start(options)) << test.configured;
        httplib::Result result = services.Client().Get("/json.gp");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        json answer = ParseJson(result->body);
        for (const char* member : {"geoplugin_request", "geoplugin_city", "geoplugin_region", "geoplugin_regionCode",
                                   "geoplugin_regionName", "geoplugin_countryCode", "geoplugin_countryName"}) {
            // Asking contains first matters: operator[] on a missing key would insert a null.
            // Members with nothing to tell must still be present as strings.
            ASSERT_TRUE(answer.contains(member) && answer[member].is_string()) << member;
        }
        EXPECT_EQ(answer["geoplugin_countryCode"], test.code);
        EXPECT_EQ(answer["geoplugin_countryName"], test.name);
    }
}

TEST(GeolocationTest, RefusesToStartWithAMalformedCountry) {
    // "1A" and "u$" have the right length, so a length check alone would let them through; the
    // others are too short or too long.
    for (const char* country : {"", "U", "USA", "1A", "u$"}) {
        ServicesTestServer services;
        ServicesOptions options;
        options.country = country;
        EXPECT_FALSE(services.Start(options)) << country;
        // The log stays readable after a failed start, because ServicesTestServer keeps the lines
        // itself.
        EXPECT_TRUE(services.Logged("not a two-letter country code")) << country;
    }
}

TEST(ServicesServerTest, PicksAFreeLoopbackPortAndStopsCleanly) {
    ServicesTestServer first;
    ServicesTestServer second;
    // Both servers run at the same time, so the system cannot give them the same port.
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    EXPECT_NE(first.Server().Port(), second.Server().Port());
    EXPECT_EQ(first.Server().BaseUrl(), "http://127.0.0.1:" + std::to_string(first.Server().Port()));
    // Kept before the stop, so the later probe does not depend on what a stopped server reports.
    int port = first.Server().Port();
    first.Stop();
    EXPECT_FALSE(first.Server().IsRunning());
    first.Stop();  // twice is fine
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1);
    // A Result is false when no response came at all; an error status would still count as an
    // answer. The second server must be unaffected by the stop.
    EXPECT_FALSE(client.Get("/probe")) << "a stopped server still answers";
    EXPECT_EQ(second.Client().Get("/probe")->status, 200);
}

TEST(ServicesCommandLineTest, ParsesListenAddresses) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        int port;
    };
    // Port 0 is valid and 65536 is one past the largest port. Brackets are taken off an IPv6 host,
    // so "[::1]:9000" gives "::1" and 9000; without them the split between host and port is
    // unclear and the text is refused.
    const Case cases[] = {
        {"127.0.0.1:8765", true, "127.0.0.1", 8765}, {"0.0.0.0:0", true, "0.0.0.0", 0},
        {"localhost:80", true, "localhost", 80},     {"[::1]:9000", true, "::1", 9000},
        {"127.0.0.1", false, "", 0},                 {":8765", false, "", 0},
        {"127.0.0.1:", false, "", 0},                {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:-1", false, "", 0},              {"127.0.0.1:80x", false, "", 0},
        {"::1:9000", false, "", 0},                  {"[]:9000", false, "", 0},
    };
    for (const Case& test : cases) {
        // Neither starting value occurs in the table, so a parser that returns true without
        // filling both outputs fails. After a refusal the outputs are not checked.
        std::string host = "unchanged";
        int port = -7;
        EXPECT_EQ(ServicesCommandLine::ParseListen(test.text, host, port), test.valid) << test.text;
        if (test.valid) {
            EXPECT_EQ(host, test.host) << test.text;
            EXPECT_EQ(port, test.port) << test.text;
        }
    }
}

TEST(ServicesCommandLineTest, ReadsEveryOption) {
    ServicesOptions options;
    std::string error;
    auto outcome = ServicesCommandLine::Parse({"--listen", "127.0.0.1:9001", "--db", "x.db", "--config", "c.json",
                                               "--country", "jp"},
                                              options, error);
    ASSERT_EQ(outcome, ServicesCommandLine::Outcome::run) << error;
    EXPECT_EQ(options.host, "127.0.0.1");
    EXPECT_EQ(options.port, 9001);
    EXPECT_EQ(options.databasePath, "x.db");
    EXPECT_EQ(options.configPath, "c.json");
    EXPECT_EQ(options.country, "jp");

    ServicesOptions defaults;
    // An empty argument list is a normal run and must leave the defaults in place.
    ASSERT_EQ(ServicesCommandLine::Parse({}, defaults, error), ServicesCommandLine::Outcome::run);
    EXPECT_EQ(defaults.port, 8765);
    EXPECT_EQ(defaults.databasePath, "tofuhop-services.db");
    // From here only the outcome counts, so reusing the same options is harmless. The cases are
    // help after a valid option, an option without its value, an unknown option and a value that
    // does not parse.
    EXPECT_EQ(ServicesCommandLine::Parse({"--db", "x", "--help"}, defaults, error), ServicesCommandLine::Outcome::help);
    EXPECT_EQ(ServicesCommandLine::Parse({"--db"}, defaults, error), ServicesCommandLine::Outcome::error);
    EXPECT_EQ(ServicesCommandLine::Parse({"--bogus"}, defaults, error), ServicesCommandLine::Outcome::error);
    EXPECT_EQ(ServicesCommandLine::Parse({"--listen", "nope"}, defaults, error), ServicesCommandLine::Outcome::error);
}

TEST(ServicesCommandLineTest, DatabaseServersAreToldFromFiles) {
    struct Case {
        const char* database;
        bool postgres;
    };
    // A scheme needs its "://", so "postgresql.db" is a file. Keyword strings are known by names
    // such as host or dbname before the equals sign. An empty text counts as a file.
    const Case cases[] = {
        {"postgresql://tofu@db.example:5433/tofuhop?sslmode=require", true},
        {"postgres:///tofuhop", true},
        {"postgresql:///tofuhop?host=/run/postgresql", true},
        {"host=/run/postgresql dbname=tofuhop", true},
        {"dbname=tofuhop", true},
        {"tofuhop-services.db", false},
        {"/var/lib/tofuhop/services.db", false},
        {":memory:", false},
        {"saves/a=b.db", false},  // an equals sign alone does not make a connection string
        {"postgresql.db", false},
        {"", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(services_server::StorageSelection::IsPostgres(test.database), test.postgres) << test.database;
    }
    ServicesOptions options;
    std::string error;
    ASSERT_EQ(ServicesCommandLine::Parse({"--db", "postgresql:///tofuhop"}, options, error),
              ServicesCommandLine::Outcome::run);
    // The connection string is kept unchanged in databasePath, so one field carries both kinds of
    // database.
    EXPECT_EQ(options.databasePath, "postgresql:///tofuhop");
}

}  // namespace
