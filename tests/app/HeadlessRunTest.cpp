// The game binary as automation uses it: headless, a bot, a trace.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameBinary.h"
#include "support/TempFolder.h"

namespace {

int CountEvents(const std::vector<std::string>& lines, const std::string& event) {
    int count = 0;
    for (auto& line : lines) count += line.find("\"event\":\"" + event + "\"") != std::string::npos;
    return count;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = TestTempPath("tofuhop-app");
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    int Play(const std::string& options, const std::string& traceName) {
        std::string command = Game() + " --headless --data-dir " + directory.string() + " --trace " +
                              (directory / traceName).string() + " " + options + " > " +
                              (directory / "out.log").string() + " 2>&1";
        return std::system(command.c_str());
    }

    std::filesystem::path directory;
};

}  // namespace

TEST_F(HeadlessRunTest, ABotPlaysRunsFromTheLoadingScreenAndTheGameQuits) {
    ASSERT_EQ(Play("--seed 4 --bot perfect --runs 2 --bot-until 8 --max-seconds 300", "trace.jsonl"), 0);
    auto lines = ReadLines(directory / "trace.jsonl");
    EXPECT_EQ(CountEvents(lines, "run_end"), 2);
    EXPECT_EQ(CountEvents(lines, "run_start"), 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("\"event\":\"scene\",\"t\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("\"name\":\"Loading\""), std::string::npos) << lines.front();
    EXPECT_GE(CountEvents(lines, "save"), 2);
    for (auto& line : lines) {
        if (line.find("\"event\":\"run_end\"") == std::string::npos) continue;
        auto at = line.find("\"score\":");
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_GE(std::atoi(line.c_str() + at + 8), 8) << "the bot plays until its score: " << line;
    }
    EXPECT_TRUE(std::filesystem::exists(directory / "preferences.sqlite")) << "the record was saved";
}

// Web answers and ad loads arrive at fixed frames, so a run repeats line for line, times included.
TEST_F(HeadlessRunTest, TheSameSeedPlaysTheSameRun) {
    const std::string options = "--seed 9 --bot good --runs 2 --bot-until 10 --max-seconds 200 --now 2026-12-23T10:00:00";
    auto play = [&](const std::string& trace) {
        std::filesystem::remove(directory / "preferences.sqlite");
        std::filesystem::remove(directory / "services.sqlite");
        return Play(options, trace);
    };
    ASSERT_EQ(play("a.jsonl"), 0);
    ASSERT_EQ(play("b.jsonl"), 0);
    // The services draw a new player's user id at random: lines are compared without it.
    auto masked = [](std::vector<std::string> lines) {
        static const std::regex uid(R"("uid":"[A-Za-z0-9]*")");
        for (auto& line : lines) line = std::regex_replace(line, uid, R"("uid":"-")");
        return lines;
    };
    auto first = masked(ReadLines(directory / "a.jsonl"));
    auto second = masked(ReadLines(directory / "b.jsonl"));
    EXPECT_EQ(CountEvents(first, "run_end"), 2);
    EXPECT_EQ(CountEvents(first, "auth"), 1);
    EXPECT_GE(CountEvents(first, "ad_load"), 3) << "the ads' start-up is part of what repeats";
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i + 1;
}

TEST_F(HeadlessRunTest, ScreenshotIsWrittenAsPng) {
    std::string png = (directory / "shot.png").string();
    ASSERT_EQ(Play("--seed 1 --screenshot " + png + " --at 2", "trace.jsonl"), 0);
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HeadlessRunTest, BadOptionsExitWithAMessage) {
    EXPECT_NE(Play("--bot cheater", "trace.jsonl"), 0);
    std::ifstream log(directory / "out.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bad value for --bot"), std::string::npos) << text;
}

TEST_F(HeadlessRunTest, GalleryWritesOneSheetOfEverySkinIconAndFlag) {
    std::string png = (directory / "gallery.png").string();
    std::string command = Game() + " --gallery " + png + " > " + (directory / "out.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream log(directory / "out.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // 40 cats, 16 blocks and 5 looks, an icon per item plus gold, and the flags.
    auto at = text.find("gallery: ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GE(std::atoi(text.c_str() + at + 9), 40 + 21 + 57 + 40);
    EXPECT_GT(std::filesystem::file_size(png), 100000u);
}

TEST_F(HeadlessRunTest, TheContinueBoughtWithARewardedAdRevivesTheRunOnce) {
    ASSERT_EQ(Play("--seed 2 --bot perfect --bot-continue --runs 1 --bot-until 6 --max-seconds 200", "trace.jsonl"), 0);
    auto lines = ReadLines(directory / "trace.jsonl");
    EXPECT_EQ(CountEvents(lines, "continue"), 1);
    EXPECT_EQ(CountEvents(lines, "hit"), 2);
    EXPECT_EQ(CountEvents(lines, "run_end"), 1);
    int continueAt = -1, endAt = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].find("\"event\":\"continue\"") != std::string::npos) continueAt = i;
        if (lines[i].find("\"event\":\"run_end\"") != std::string::npos) endAt = i;
    }
    EXPECT_LT(continueAt, endAt) << "the paid continue is not lost to the countdown running under the ad";
}

TEST_F(HeadlessRunTest, OpenShowsTheScreenOnceTheHomeScreenIsUp) {
    ASSERT_EQ(Play("--seed 3 --now 2026-12-23T10:00:00 --open collection --max-seconds 16", "trace.jsonl"), 0);
    auto lines = ReadLines(directory / "trace.jsonl");
    int homeAt = -1, collectionAt = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (homeAt < 0 && line.find(R"("name":"HomeScreenPanel","shown":true)") != std::string::npos) homeAt = i;
        if (collectionAt < 0 && line.find(R"("name":"SkinPanel","shown":true)") != std::string::npos) collectionAt = i;
    }
    ASSERT_GE(homeAt, 0) << "the home screen came up";
    ASSERT_GE(collectionAt, 0) << "and the collection opened";
    EXPECT_GT(collectionAt, homeAt);
    EXPECT_EQ(CountEvents(lines, "run_start"), 0);

    EXPECT_NE(Play("--open casino", "refused.jsonl"), 0) << "an unknown screen is an error at start";
    std::ifstream log(directory / "out.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("unknown screen 'casino'"), std::string::npos) << text;
}
