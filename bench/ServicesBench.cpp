// The services backend on loopback, side by side on each storage: SQLite in one process, PostgreSQL in one process,
// PostgreSQL behind two processes, and Redis beside them when redis-server is installed (a sorted set for the
// board, a string per document). At 100,000 and 1,000,000 documents: document writes per second from 8 clients
// at once, the latency of the leaderboard (the top 100) and of the own-rank answer, each against the probe page
// measured in the same run, then each engine as a ratio to Redis doing the same; then how each database runs the
// two queries.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "RedisServer.h"
#include "server/ServicesServer.h"
#include "server/StorageSelection.h"
#include "support/ServicesProcess.h"
#include "support/ThrowawayPostgres.h"

using namespace services_server;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string servicesProgram = TOFU_SERVICES_PROGRAM;

struct Player {
    std::string uid;
    std::string token;
};

// A filled document's owner: 28 letters and digits, like the ids sign-in hands out.
std::string FilledUid(int i) {
    std::string number = std::to_string(i);
    return "bench" + std::string(23 - number.size(), '0') + number;
}

// Requests per latency figure.
constexpr int samples = 1000;

// Scores of this game stay in the hundreds; 10,000 distinct ones is generous.
constexpr int scoreRange = 10000;

int FilledScore(int i) {
    return static_cast<int>((static_cast<long long>(i) * 7919) % scoreRange);
}

// As the game's HTTP client (libcurl) talks: one connection kept open, small requests sent at once.
void LikeTheGame(httplib::Client& client) {
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
}

Player SignIn(httplib::Client& client) {
    auto answer = client.Post("/v1/auth/anonymous", "", "application/json");
    if (!answer || answer->status != 200) return {};
    auto body = nlohmann::json::parse(answer->body);
    return {body["uid"], body["token"]};
}

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(fraction * (samples.size() - 1))];
}

// Latencies of GETs spread over the ports in turn; a path per request.
std::vector<double> Latencies(const std::vector<int>& ports, const std::vector<std::string>& paths) {
    std::vector<httplib::Client> clients;
    for (int port : ports) clients.emplace_back("127.0.0.1", port);
    for (httplib::Client& client : clients) LikeTheGame(client);
    std::vector<double> milliseconds;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto start = Clock::now();
        auto answer = clients[i % clients.size()].Get(paths[i]);
        if (!answer || answer->status != 200) continue;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return milliseconds;
}

// 8 clients, each signed in, writing its own document for a fixed time; spread over the ports. Each write is a new
// score drawn from the filled documents' range, or with `sameScores` all clients move between the same two scores
// at once, the worst case for the per-score counts.
double WritesPerSecond(const std::vector<int>& ports, double seconds, bool sameScores) {
    std::atomic<long> writes{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", ports[c % ports.size()]);
            LikeTheGame(client);
            Player player = SignIn(client);
            httplib::Headers headers{{"Authorization", "Bearer " + player.token}};
            std::mt19937 random(static_cast<unsigned>(c));
            auto end = Clock::now() + std::chrono::duration<double>(seconds);
            for (int i = 0; Clock::now() < end; ++i) {
                int score = sameScores ? 500 + i % 2 : static_cast<int>(random() % scoreRange);
                nlohmann::json document{{"uid", player.uid}, {"displayName", "Bench " + std::to_string(c)},
                                        {"score", score}, {"avatarId", c}, {"country", "us"}};
                auto answer = client.Put("/v1/data/" + player.uid, headers, document.dump(), "application/json");
                if (answer && answer->status == 200) ++writes;
            }
        });
    }
    for (auto& client : clients) client.join();
    return writes / seconds;
}

std::string FilledBody(int i) {
    return nlohmann::json{{"uid", FilledUid(i)}, {"displayName", "P" + std::to_string(i)}, {"score", FilledScore(i)},
                          {"avatarId", i % 40}, {"country", "us"}}
        .dump();
}

// Straight into the tables the storage made, in one transaction: the count triggers keep up.
bool FillSqlite(const std::string& path, int count) {
    sqlite3* database = nullptr;
    if (sqlite3_open(path.c_str(), &database) != SQLITE_OK) return false;
    sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database,
                       "INSERT INTO documents (collection, id, body, score, avatar_id, display_name, country, updated)"
                       " VALUES ('data', ?1, ?2, ?3, ?4, 'P' || ?5, 'us', 0)",
                       -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        std::string uid = FilledUid(i);
        std::string body = FilledBody(i);
        sqlite3_bind_text(insert, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, body.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, FilledScore(i));
        sqlite3_bind_int(insert, 4, i % 40);
        sqlite3_bind_int(insert, 5, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    bool done = sqlite3_exec(database, "COMMIT; ANALYZE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    return done;
}

// The same documents made by the database itself; triggers off while filling, the counts set once after.
bool FillPostgres(ThrowawayPostgres& postgres, const std::string& database, int count) {
    std::string error;
    std::string fill =
        "SET session_replication_role = replica;"
        "INSERT INTO documents (collection, id, body, score, avatar_id, display_name, country, updated)"
        " SELECT 'data', 'bench' || lpad(i::text, 23, '0'),"
        " json_build_object('uid', 'bench' || lpad(i::text, 23, '0'), 'displayName', 'P' || i,"
        "  'score', (i::bigint * 7919) % " + std::to_string(scoreRange) + ", 'avatarId', i % 40, 'country', 'us')::text,"
        " (i::bigint * 7919) % " + std::to_string(scoreRange) + ", i % 40, 'P' || i, 'us', 0"
        " FROM generate_series(0, " + std::to_string(count - 1) + ") AS i;"
        "INSERT INTO document_counts (collection, scored) SELECT 'data', count(*) FROM documents"
        " WHERE collection = 'data' AND score IS NOT NULL"
        " ON CONFLICT (collection) DO UPDATE SET scored = excluded.scored;"
        "INSERT INTO score_counts (collection, score, documents) SELECT collection, score, count(*) FROM documents"
        " WHERE score IS NOT NULL GROUP BY collection, score"
        " ON CONFLICT (collection, score) DO UPDATE SET documents = excluded.documents";
    bool done = postgres.Execute(database, fill, error) && postgres.Execute(database, "VACUUM ANALYZE", error);
    if (!done) std::fprintf(stderr, "bench: cannot fill PostgreSQL: %s\n", error.c_str());
    return done;
}

struct Figures {
    double probeMedian = 0;
    double probeP99 = 0;
    double boardMedian = 0;
    double boardP99 = 0;
    double rankMedian = 0;
    double rankP99 = 0;
    double writes = 0;
    double sameScoreWrites = 0;
};

Figures Measure(const std::vector<int>& ports, int documents) {
    std::vector<std::string> probes(samples, "/probe");
    std::vector<std::string> boards(samples, "/");
    std::vector<std::string> ranks;
    std::mt19937 random(7);
    for (int i = 0; i < samples; ++i) ranks.push_back("/v1/rank/" + FilledUid(static_cast<int>(random() % documents)));
    Figures figures;
    auto probe = Latencies(ports, probes);
    figures.probeMedian = Percentile(probe, 0.5);
    figures.probeP99 = Percentile(probe, 0.99);
    auto board = Latencies(ports, boards);
    figures.boardMedian = Percentile(board, 0.5);
    figures.boardP99 = Percentile(board, 0.99);
    auto rank = Latencies(ports, ranks);
    figures.rankMedian = Percentile(rank, 0.5);
    figures.rankP99 = Percentile(rank, 0.99);
    figures.writes = WritesPerSecond(ports, 3, false);
    figures.sameScoreWrites = WritesPerSecond(ports, 2, true);
    return figures;
}

// Redis holding the same documents: "doc:<uid>" strings and the sorted set "board" of uid by score.
bool FillRedis(int port, int count) {
    RedisClient client;
    if (!client.Connect(port) || !client.Run({{"FLUSHALL"}})) return false;
    std::vector<RedisClient::Command> batch;
    for (int i = 0; i < count; ++i) {
        batch.push_back({"SET", "doc:" + FilledUid(i), FilledBody(i)});
        batch.push_back({"ZADD", "board", std::to_string(FilledScore(i)), FilledUid(i)});
        if (batch.size() >= 2000 || i == count - 1) {
            if (!client.Run(batch)) return false;
            batch.clear();
        }
    }
    return true;
}

// Latencies of one Redis exchange made by `exchange`, repeated `count` times.
template <typename Exchange>
std::vector<double> RedisLatencies(int count, Exchange exchange) {
    std::vector<double> milliseconds;
    for (int i = 0; i < count; ++i) {
        auto start = Clock::now();
        if (!exchange(i)) continue;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return milliseconds;
}

// What the services do, done on Redis: the probe as a PING; the board as ZREVRANGE 0 99 then an MGET of those
// documents; the own rank as ZREVRANK with ZCARD; a write as SET of the document and ZADD of its score, sent
// together. The same 8 clients and write time as WritesPerSecond.
Figures MeasureRedis(int port, int documents) {
    RedisClient client;
    Figures figures;
    if (!client.Connect(port)) return figures;
    auto probe = RedisLatencies(samples, [&](int) { return client.Run({{"PING"}}); });
    figures.probeMedian = Percentile(probe, 0.5);
    figures.probeP99 = Percentile(probe, 0.99);
    auto board = RedisLatencies(samples, [&](int) {
        std::vector<std::string> ids;
        if (!client.Run({{"ZREVRANGE", "board", "0", "99"}}, &ids)) return false;
        RedisClient::Command get{"MGET"};
        for (const std::string& id : ids) get.push_back("doc:" + id);
        std::vector<std::string> bodies;
        return client.Run({get}, &bodies) && bodies.size() == ids.size();
    });
    figures.boardMedian = Percentile(board, 0.5);
    figures.boardP99 = Percentile(board, 0.99);
    std::mt19937 random(7);
    auto rank = RedisLatencies(samples, [&](int) {
        std::string uid = FilledUid(static_cast<int>(random() % documents));
        return client.Run({{"ZREVRANK", "board", uid}, {"ZCARD", "board"}});
    });
    figures.rankMedian = Percentile(rank, 0.5);
    figures.rankP99 = Percentile(rank, 0.99);
    auto writes = [port](double seconds, bool sameScores) {
        std::atomic<long> done{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < 8; ++c) {
            clients.emplace_back([&, c] {
                RedisClient writer;
                if (!writer.Connect(port)) return;
                std::string uid = "redis" + std::string(22, '0') + std::to_string(c);
                std::mt19937 random(static_cast<unsigned>(c));
                auto end = Clock::now() + std::chrono::duration<double>(seconds);
                for (int i = 0; Clock::now() < end; ++i) {
                    int score = sameScores ? 500 + i % 2 : static_cast<int>(random() % scoreRange);
                    nlohmann::json document{{"uid", uid}, {"displayName", "Bench " + std::to_string(c)},
                                            {"score", score}, {"avatarId", c}, {"country", "us"}};
                    if (writer.Run({{"SET", "doc:" + uid, document.dump()},
                                    {"ZADD", "board", std::to_string(score), uid}})) {
                        ++done;
                    }
                }
            });
        }
        for (auto& writer : clients) writer.join();
        return done / seconds;
    };
    figures.writes = writes(3, false);
    figures.sameScoreWrites = writes(2, true);
    return figures;
}

// Each engine's figures over Redis's of the same run: writes as a share of Redis's (goal at least 0.5 at
// 100,000 documents), the board's median as a multiple of Redis's (goal at most 1.5), the rank's p99 as a
// multiple of Redis's and in milliseconds (goal under 2 ms at 1,000,000 documents). The goals are the
// embedded store's (SQLite, what every game runs on, ranked from memory); PostgreSQL, shared by several
// server processes, ranks in the database and is printed for comparison ("-").
void PrintAgainstRedis(const char* engine, int documents, const Figures& f, const Figures& redis) {
    bool goals = std::string(engine) == "SQLite";
    auto verdict = [goals](bool applies, bool met) { return !applies ? "" : !goals ? "-" : met ? "ok" : "MISS"; };
    const char* writesGoal = verdict(documents == 100000, f.writes >= 0.5 * redis.writes);
    const char* boardGoal = verdict(true, f.boardMedian <= 1.5 * redis.boardMedian);
    const char* rankGoal = verdict(documents == 1000000, f.rankP99 < 2.0);
    std::printf("  %-24s %9d  writes x%-5.2f %-4s top100 p50 x%-5.2f %-4s rank p99 x%-6.2f %6.3f ms %-4s"
                " (probe p99 %.3f ms)\n",
                engine, documents, f.writes / redis.writes, writesGoal, f.boardMedian / redis.boardMedian, boardGoal,
                f.rankP99 / redis.rankP99, f.rankP99, rankGoal, f.probeP99);
    std::fflush(stdout);
}

void Print(const char* engine, int documents, const Figures& f) {
    std::printf("  %-24s %9d  %8.3f  %8.3f %8.3f x%-6.1f  %8.3f %8.3f x%-7.1f %9.0f %9.0f\n", engine, documents,
                f.probeMedian, f.boardMedian, f.boardP99, f.boardP99 / f.probeMedian, f.rankMedian, f.rankP99,
                f.rankP99 / f.probeMedian, f.writes, f.sameScoreWrites);
    std::fflush(stdout);
}

ServicesOptions QuietOptions(const std::string& database) {
    ServicesOptions options;
    options.databasePath = database;
    options.logRequests = false;
    options.log = [](const std::string&) {};
    return options;
}

// The benchmark's SQLite files, removed however the run ends.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tofu_bench_services_" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// TOFU_BENCH_SERVICES picks engines (a list of sqlite, postgresql, processes; all when unset) and
// TOFU_BENCH_SERVICES_SIZES the document counts (a list; 100000,1000000 when unset), for a quicker look at one.
bool Picked(const char* variable, const std::string& name) {
    const char* list = std::getenv(variable);
    if (!list || !*list) return true;
    std::string text = std::string(",") + list + ",";
    return text.find("," + name + ",") != std::string::npos;
}

}  // namespace

int main() {
    std::vector<int> sizes;
    for (int size : {100000, 1000000}) {
        if (Picked("TOFU_BENCH_SERVICES_SIZES", std::to_string(size))) sizes.push_back(size);
    }
    if (sizes.empty()) return 1;
    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    ThrowawayPostgres postgres(/*durable=*/true);
    std::string error;
    if (!postgres.Start(error)) {
        std::fprintf(stderr, "bench: no throwaway PostgreSQL: %s\n", error.c_str());
        return 1;
    }
    std::printf("services on loopback; times in ms (medians, then p99); xN = p99 over the probe's median;\n"
                "writes/s from 8 clients, each write a random score; same/s with all 8 moving between the same two\n"
                "scores at once (SQLite commits without waiting for the disk; PostgreSQL waits for its WAL flush); scores 0..9999\n");
    std::printf("  %-24s %9s  %8s  %8s %8s %-7s  %8s %8s %-8s %9s %9s\n", "storage", "documents", "probe", "top100",
                "p99", "", "rank", "p99", "", "writes/s", "same/s");
    struct Result {
        const char* engine;
        int documents;
        Figures figures;
        Figures anchor;
    };
    std::vector<Result> results;
    RedisServer redisServer;
    bool redis = !RedisServer::Program().empty() && redisServer.Start((folder / "redis").string());
    if (!redis) std::printf("  (no redis-server installed, or it did not start: no Redis anchor)\n");
    std::string plans;
    for (int documents : sizes) {
        Figures anchor;
        if (redis) {
            if (!FillRedis(redisServer.Port(), documents)) return 1;
            anchor = MeasureRedis(redisServer.Port(), documents);
            Print("Redis (SET + ZADD)", documents, anchor);
        }
        auto report = [&](const char* engine, const Figures& figures) {
            Print(engine, documents, figures);
            if (redis) results.push_back({engine, documents, figures, anchor});
        };
        std::string sqlitePath = (folder / ("services-" + std::to_string(documents) + ".sqlite")).string();
        if (Picked("TOFU_BENCH_SERVICES", "sqlite")) {
            {
                auto created = StorageSelection::Open(sqlitePath, 1, [](const std::string&) {});
                if (!created) return 1;
            }
            if (!FillSqlite(sqlitePath, documents)) return 1;
            ServicesServer server(QuietOptions(sqlitePath));
            if (!server.Start()) return 1;
            report("SQLite", Measure({server.Port()}, documents));
        }
        bool onePostgres = Picked("TOFU_BENCH_SERVICES", "postgresql");
        bool twoPostgres = Picked("TOFU_BENCH_SERVICES", "processes");
        if (!onePostgres && !twoPostgres) continue;

        std::string name = "bench_" + std::to_string(documents);
        if (!postgres.CreateDatabase(name, error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return 1;
        }
        std::string address = postgres.Address(name);
        {
            auto created = StorageSelection::Open(address, 1, [](const std::string&) {});
            if (!created || !FillPostgres(postgres, name, documents)) return 1;
        }
        if (onePostgres) {
            ServicesServer server(QuietOptions(address));
            if (!server.Start()) return 1;
            report("PostgreSQL", Measure({server.Port()}, documents));
        }
        if (twoPostgres) {
            ServicesProcess first;
            ServicesProcess second;
            if (!first.Start(servicesProgram, address) || !second.Start(servicesProgram, address)) return 1;
            report("PostgreSQL, 2 processes", Measure({first.Port(), second.Port()}, documents));
        }

        if (documents == sizes.back() && Picked("TOFU_BENCH_SERVICES", "sqlite")) {
            // The plans for a player far down the board, where a rank counts the most.
            std::string far = FilledUid(1);  // score 7919 of 10,000
            auto sqlite = StorageSelection::Open(sqlitePath, 1, [](const std::string&) {});
            auto server = StorageSelection::Open(address, 1, [](const std::string&) {});
            plans = "SQLite, " + std::to_string(documents) + " documents\n" + sqlite->QueryPlans("data", far) +
                    "PostgreSQL, " + std::to_string(documents) + " documents\n" + server->QueryPlans("data", far);
        }
    }
    if (redis) {
        std::printf("\nagainst Redis in the same run (writes/s over Redis's; top-100 median and rank p99 over Redis's)\n");
        for (const Result& result : results) {
            PrintAgainstRedis(result.engine, result.documents, result.figures, result.anchor);
        }
        std::printf("  (goals: SQLite's, the embedded store; \"-\": PostgreSQL, shared by several processes, for "
                    "comparison)\n");
    }
    std::printf("\nquery plans\n%s", plans.c_str());
    return 0;
}
