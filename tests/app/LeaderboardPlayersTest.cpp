// Three players on their own devices and one services process: after their runs each one's
// leaderboard lists all three, in the order of their best scores, with the player's own place.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/ServicesServer.h"

namespace {

// Path of the built game; the tests start it as a separate process through the shell.
std::string Game() { return std::string(TOFU_BINARY_DIR) + "/src/app/tofuhop"; }

// The last trace line of an event, or "".
std::string LastLine(const std::filesystem::path& trace, const std::string& event) {
    // Each match overwrites the one before, so the last one in the file wins. A trace that cannot
    // be opened yields no lines and gives the same result as an event that never occurred. The
    // search is for exact text, so the trace must have no space after the colon.
    std::ifstream in(trace);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) found = line;
    }
    return found;
}

// Reads an integer field by plain text search, not by parsing JSON. The added 3 covers the two
// quotes and the colon: for "score" it skips 5 + 3 = 8 characters and lands on the first digit,
// and atoi stops at the comma or brace after the number. A missing field gives -1.
int Number(const std::string& line, const std::string& field) {
    auto at = line.find("\"" + field + "\":");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + field.size() + 3);
}

class LeaderboardPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders;
        // the removal below clears what an earlier process with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("tofuhop-players-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        services_server::ServicesOptions options;
        options.databasePath = (folder / "services.db").string();
        options.country = "JP";
        options.log = [](const std::string&) {};
        services = std::make_unique<services_server::ServicesServer>(options);
        ASSERT_TRUE(services->Start());
    }
    void TearDown() override {
        // The server goes first because its database file lies in the folder that is deleted next.
        services.reset();
        std::filesystem::remove_all(folder);
    }

    // Runs the game once and returns the status of the shell command, 0 for success. The player
    // number is both the seed and the name of the data folder, so a later call with the same
    // number continues as the same player. Every run overwrites out.log, while the caller names
    // the trace and so can keep one for each run.
    int Play(int player, const std::string& options, const std::string& trace) {
        std::string command = Game() + " --headless --seed " + std::to_string(player) + " --data-dir " +
                              (folder / ("player" + std::to_string(player))).string() + " --trace " +
                              (folder / trace).string() + " " + options + " > " + (folder / "out.log").string() +
                              " 2>&1";
        return std::system(command.c_str());
    }

    std::filesystem::path folder;
    std::unique_ptr<services_server::ServicesServer> services;
};

}  // namespace

TEST_F(LeaderboardPlayersTest, EachPlayerSeesAllThreeRankedAndOfflineTheBuiltInList) {
    // Each start is an hour after the last, so the refresh period (0 minutes) is over every time.
    std::string online = "--services " + services->BaseUrl();
    std::vector<std::pair<int, int>> bestScores;  // score, player
    for (int player = 1; player <= 3; ++player) {
        // The limit grows with the player, 4, 8 and 12, so the three runs are not cut off at the
        // same point.
        std::string runs = " --now 2026-12-23T10:00:00 --bot perfect --runs 1 --bot-until " + std::to_string(player * 4) + " --max-seconds 300";
        ASSERT_EQ(Play(player, online + runs, "run" + std::to_string(player) + ".jsonl"), 0);
        auto trace = folder / ("run" + std::to_string(player) + ".jsonl");
        std::string push = LastLine(trace, "push");
        ASSERT_NE(push.find("\"ok\":true"), std::string::npos) << "the best score reaches the services at quit: " << push;
        bestScores.push_back({Number(push, "score"), player});
        EXPECT_NE(LastLine(trace, "auth").find("\"reused\":false"), std::string::npos);
    }
    // Sorting through reverse iterators leaves the highest score at the front, so the index in the
    // vector is the expected place.
    std::sort(bestScores.rbegin(), bestScores.rend());
    for (std::size_t place = 0; place < bestScores.size(); ++place) {
        int player = bestScores[place].second;
        std::string name = "open" + std::to_string(player) + ".jsonl";
        ASSERT_EQ(Play(player, online + " --now 2026-12-23T11:00:00 --open leaderboard --max-seconds 20", name), 0);
        std::string shown = LastLine(folder / name, "leaderboard");
        EXPECT_NE(shown.find("\"entries\":3,\"source\":\"service\""), std::string::npos) << shown;
        // The index starts at 0 and the rank at 1, so the best player, at index 0, must see rank
        // 1.
        EXPECT_EQ(Number(shown, "selfRank"), static_cast<int>(place) + 1) << "player " << player << ": " << shown;
        EXPECT_NE(LastLine(folder / name, "auth").find("\"reused\":true"), std::string::npos) << "the same player";
    }

    // The services gone (the connectivity probe still answering): the built-in list and the own row.
    std::string offline = "--services http://127.0.0.1:1 --set probeUrl=" + services->BaseUrl() + "/probe";
    // Player 1 has already played and opened the leaderboard online, so this start shows that the
    // built-in list is used even with that earlier data in the folder.
    ASSERT_EQ(Play(1, offline + " --now 2026-12-23T12:00:00 --open leaderboard --max-seconds 30", "offline.jsonl"), 0);
    std::string shown = LastLine(folder / "offline.jsonl", "leaderboard");
    // One search string covers three fields, so they must also stand next to each other in this
    // order.
    EXPECT_NE(shown.find("\"entries\":10,\"source\":\"builtin\",\"selfRank\":0"), std::string::npos) << shown;
}
