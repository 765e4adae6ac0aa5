// The services backend on loopback: document writes per second from 8 clients at once, and the
// latency of the leaderboard (the top 100 of 100,000 documents), each against the probe page
// measured in the same run.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/ServicesServer.h"
#include "server/SqliteDocumentStorage.h"

using namespace services_server;
using Clock = std::chrono::steady_clock;

namespace {

struct Player {
    std::string uid;
    std::string token;
};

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

std::vector<double> Latencies(int port, const std::string& path, int count) {
    httplib::Client client("127.0.0.1", port);
    std::vector<double> milliseconds;
    for (int i = 0; i < count; ++i) {
        auto start = Clock::now();
        auto answer = client.Get(path);
        if (!answer || answer->status != 200) continue;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return milliseconds;
}

// 8 clients, each signed in, writing its own document for a fixed time.
double WritesPerSecond(int port, double seconds) {
    std::atomic<long> writes{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            Player player = SignIn(client);
            httplib::Headers headers{{"Authorization", "Bearer " + player.token}};
            auto end = Clock::now() + std::chrono::duration<double>(seconds);
            for (int i = 0; Clock::now() < end; ++i) {
                nlohmann::json document{{"uid", player.uid}, {"displayName", "Bench " + std::to_string(c)},
                                        {"score", i}, {"avatarId", c}, {"country", "us"}};
                auto answer = client.Put("/v1/data/" + player.uid, headers, document.dump(), "application/json");
                if (answer && answer->status == 200) ++writes;
            }
        });
    }
    for (auto& client : clients) client.join();
    return writes / seconds;
}

void FillDocuments(SqliteDocumentStorage& storage, int count) {
    for (int i = 0; i < count; ++i) {
        std::string uid = "benchuser" + std::to_string(1000000 + i);
        int score = (i * 7919) % 100000;
        nlohmann::json document{{"uid", uid}, {"displayName", "P" + std::to_string(i)}, {"score", score},
                                {"avatarId", i % 40}, {"country", "us"}};
        storage.PutDocument("data", {uid, document.dump()}, {score, i % 40});
    }
}

}  // namespace

int main() {
    auto folder = std::filesystem::temp_directory_path() / ("tofu_bench_services_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string database = (folder / "services.sqlite").string();
    {
        SqliteDocumentStorage filler([](const std::string&) {});
        if (!filler.Open(database)) return 1;
        FillDocuments(filler, 100000);
    }
    ServicesOptions options;
    options.databasePath = database;
    options.logRequests = false;
    options.log = [](const std::string&) {};
    ServicesServer server(options);
    if (!server.Start()) return 1;

    auto probe = Latencies(server.Port(), "/probe", 300);
    auto board = Latencies(server.Port(), "/", 300);
    double writes = WritesPerSecond(server.Port(), 3);
    server.Stop();
    std::filesystem::remove_all(folder);

    double probeMedian = Percentile(probe, 0.5);
    std::printf("services on loopback (goals: at least 5,000 writes/s; leaderboard p99 under 10 ms)\n");
    std::printf("  probe page          median %7.3f ms  p99 %7.3f ms\n", probeMedian, Percentile(probe, 0.99));
    std::printf("  leaderboard top 100 median %7.3f ms  p99 %7.3f ms  x%.1f the probe's median\n",
                Percentile(board, 0.5), Percentile(board, 0.99), Percentile(board, 0.5) / probeMedian);
    std::printf("  document writes     %9.0f /s from 8 clients\n", writes);
    return 0;
}
