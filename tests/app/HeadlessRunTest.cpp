// The game binary as automation uses it: headless, a bot, a trace.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameBinary.h"
#include "support/TempFolder.h"
#include "round/SoundController.h"

namespace {

// Counts lines, not occurrences. The closing quote is part of the search, so "ad" does not also
// count "ad_load".
int CountEvents(const std::vector<std::string>& lines, const std::string& event) {
    int count = 0;
    for (auto& line : lines) count += line.find("\"event\":\"" + event + "\"") != std::string::npos;
    return count;
}

// Gives each test an empty data folder and a way to run the game in it. The saves, the traces and
// the log all land there and are deleted afterwards.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = TestTempPath("tofuhop-app");
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Runs the game to its end and returns the shell's status, where 0 is a normal exit. Each call
    // overwrites out.log, so a test must read the log before it plays again. The saves stay in the
    // folder, so a second call continues with the first one's player.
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
    // The limit of 300 seconds is only a backstop; the bot is meant to finish its two runs well
    // before it.
    ASSERT_EQ(Play("--seed 4 --bot perfect --runs 2 --bot-until 8 --max-seconds 300", "trace.jsonl"), 0);
    auto lines = ReadLines(directory / "trace.jsonl");
    EXPECT_EQ(CountEvents(lines, "run_end"), 2);
    EXPECT_EQ(CountEvents(lines, "run_start"), 2);
    ASSERT_FALSE(lines.empty());
    // The trace has to begin with the loading scene, which shows that the bot went in through the
    // normal start and not straight into a run.
    EXPECT_NE(lines.front().find("\"event\":\"scene\",\"t\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("\"name\":\"Loading\""), std::string::npos) << lines.front();
    EXPECT_GE(CountEvents(lines, "save"), 2);
    for (auto& line : lines) {
        if (line.find("\"event\":\"run_end\"") == std::string::npos) continue;
        auto at = line.find("\"score\":");
        ASSERT_NE(at, std::string::npos) << line;
        // The key with its quotes and colon is 8 characters long, so adding 8 lands on the first
        // digit.
        EXPECT_GE(std::atoi(line.c_str() + at + 8), 8) << "the bot plays until its score: " << line;
    }
    EXPECT_TRUE(std::filesystem::exists(directory / "preferences.sqlite")) << "the record was saved";
}

// Web answers and ad loads arrive at fixed frames, so a run repeats line for line, times included.
TEST_F(HeadlessRunTest, TheSameSeedPlaysTheSameRun) {
    // The clock is fixed along with the seed, because anything that depends on the date would
    // otherwise differ between the two runs.
    const std::string options = "--seed 9 --bot good --runs 2 --bot-until 10 --max-seconds 200 --now 2026-12-23T10:00:00";
    auto play = [&](const std::string& trace) {
        // Both databases go before each run; a saved record or a known user would make the second
        // run differ from the first.
        std::filesystem::remove(directory / "preferences.sqlite");
        std::filesystem::remove(directory / "services.sqlite");
        return Play(options, trace);
    };
    ASSERT_EQ(play("a.jsonl"), 0);
    ASSERT_EQ(play("b.jsonl"), 0);
    // The services draw a new player's user id at random: lines are compared without it.
    auto masked = [](std::vector<std::string> lines) {
        // Static, so the pattern is compiled once and not for each of the two traces.
        static const std::regex uid(R"("uid":"[A-Za-z0-9]*")");
        for (auto& line : lines) line = std::regex_replace(line, uid, R"("uid":"-")");
        return lines;
    };
    auto first = masked(ReadLines(directory / "a.jsonl"));
    auto second = masked(ReadLines(directory / "b.jsonl"));
    EXPECT_EQ(CountEvents(first, "run_end"), 2);
    EXPECT_EQ(CountEvents(first, "auth"), 1);
    EXPECT_GE(CountEvents(first, "ad_load"), 3) << "the ads' start-up is part of what repeats";
    // Equal length is checked first, since the loop indexes both lists by the first one's size.
    // The loop then stops at the first difference, because later lines would mostly repeat it.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i + 1;
}

TEST_F(HeadlessRunTest, ScreenshotIsWrittenAsPng) {
    std::string png = (directory / "shot.png").string();
    ASSERT_EQ(Play("--seed 1 --screenshot " + png + " --at 2", "trace.jsonl"), 0);
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    // If the file was not written, the buffer stays zero and the comparison fails.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HeadlessRunTest, BadOptionsExitWithAMessage) {
    EXPECT_NE(Play("--bot cheater", "trace.jsonl"), 0);
    // The error output is sent to the same log, so the message is found there whichever stream it
    // was written to.
    std::ifstream log(directory / "out.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bad value for --bot"), std::string::npos) << text;
}

TEST_F(HeadlessRunTest, GalleryWritesOneSheetOfEverySkinIconAndFlag) {
    std::string png = (directory / "gallery.png").string();
    // Built by hand because Play would add a data folder, a trace and the headless option, and
    // this test is about --gallery alone.
    std::string command = Game() + " --gallery " + png + " > " + (directory / "out.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream log(directory / "out.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // 40 cats, 16 blocks and 5 looks, an icon per item plus gold, and the flags.
    auto at = text.find("gallery: ");
    ASSERT_NE(at, std::string::npos) << text;
    // The text before the number is 9 characters long. The sum is 158, with 21 for the blocks and
    // looks together. It is a lower bound, so adding items does not break the test.
    EXPECT_GE(std::atoi(text.c_str() + at + 9), 40 + 21 + 57 + 40);
    // The size shows that the sheet has real content; a blank picture would compress to far less.
    EXPECT_GT(std::filesystem::file_size(png), 100000u);
}

TEST_F(HeadlessRunTest, TheContinueBoughtWithARewardedAdRevivesTheRunOnce) {
    ASSERT_EQ(Play("--seed 2 --bot perfect --bot-continue --runs 1 --bot-until 6 --max-seconds 200", "trace.jsonl"), 0);
    auto lines = ReadLines(directory / "trace.jsonl");
    EXPECT_EQ(CountEvents(lines, "continue"), 1);
    // The first hit is answered by the continue and the second ends the run, so the two hits
    // belong to one run and lead to a single end.
    EXPECT_EQ(CountEvents(lines, "hit"), 2);
    EXPECT_EQ(CountEvents(lines, "run_end"), 1);
    // Positions in the trace stand for time. Each event occurs once, so it does not matter that
    // the loop keeps the last match.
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
    // Holds the first time each panel is shown. Later matches are ignored, because the order in
    // question is that of the first appearances.
    int homeAt = -1, collectionAt = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (homeAt < 0 && line.find(R"("name":"HomeScreenPanel","shown":true)") != std::string::npos) homeAt = i;
        if (collectionAt < 0 && line.find(R"("name":"SkinPanel","shown":true)") != std::string::npos) collectionAt = i;
    }
    ASSERT_GE(homeAt, 0) << "the home screen came up";
    ASSERT_GE(collectionAt, 0) << "and the collection opened";
    EXPECT_GT(collectionAt, homeAt);
    // Opening a screen must not start a run on the way.
    EXPECT_EQ(CountEvents(lines, "run_start"), 0);

    EXPECT_NE(Play("--open casino", "refused.jsonl"), 0) << "an unknown screen is an error at start";
    std::ifstream log(directory / "out.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("unknown screen 'casino'"), std::string::npos) << text;
}

TEST_F(HeadlessRunTest, TheDefaultLogHasOneLinePerNotableEventAndVerboseHasTheDetail) {
    ASSERT_EQ(Play("--seed 4 --bot perfect --runs 1 --bot-until 8 --max-seconds 300", "trace.jsonl"), 0);
    // The log is read now because the verbose run further down overwrites it.
    auto quiet = ReadLines(directory / "out.log");
    auto trace = ReadLines(directory / "trace.jsonl");
    int shown = 0, detail = 0;
    for (auto& line : quiet) {
        // Each match adds 1, since a true comparison counts as one when added to an int.
        shown += line.find("[HouseAds] showing test") != std::string::npos;
        detail += line.find("[KOVA AdsController]") != std::string::npos || line.find("analytics:") != std::string::npos ||
                  line.find("[HouseAttribution]") != std::string::npos || line.find("services: POST") != std::string::npos;
    }
    int adsShown = 0;
    for (auto& line : trace) {
        // Banners are left out of the count, because the log lines are compared with full-screen
        // ads only.
        adsShown += line.find("\"event\":\"ad\"") != std::string::npos && line.find("\"shown\":true") != std::string::npos &&
                    line.find("\"format\":\"banner\"") == std::string::npos;
    }
    EXPECT_EQ(detail, 0) << "the ad controller's steps, analytics and requests wait for --verbose";
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, adsShown) << "one line per full-screen ad shown";
    EXPECT_LE(quiet.size(), 12u) << "a short log for a short session";

    // The options are the same except for --verbose, so the extra lines come from that option and
    // not from a different session.
    ASSERT_EQ(Play("--seed 4 --bot perfect --runs 1 --bot-until 8 --max-seconds 300 --verbose", "verbose.jsonl"), 0);
    auto verbose = ReadLines(directory / "out.log");
    int steps = 0;
    for (auto& line : verbose) steps += line.find("[KOVA AdsController]") != std::string::npos;
    EXPECT_GT(steps, 3) << "--verbose tells every step";
}

namespace {
// The value of a string field of a trace line, or "".
std::string Field(const std::string& line, const std::string& name) {
    // The key includes the opening quote of the value, so numbers and booleans do not match and
    // give "". From "clip":"newBGM" the result is newBGM.
    std::string key = "\"" + name + "\":\"";
    auto at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return line.substr(at, line.find('"', at) - at);
}
// The frame number of a trace line, or -1 if it has none. The key is 8 characters long, and atol
// stops at the first character after the digits.
long Frame(const std::string& line) {
    auto at = line.find("\"frame\":");
    return at == std::string::npos ? -1 : std::atol(line.c_str() + at + 8);
}
}  // namespace

TEST_F(HeadlessRunTest, TheSoundCheckPlaysEveryClipOfTheTable) {
    ASSERT_EQ(Play("--sound-check", "sound.jsonl"), 0);
    // A set, since a clip may sound several times and only its presence counts.
    std::set<std::string> played;
    for (auto& line : ReadLines(directory / "sound.jsonl")) {
        if (line.find("\"event\":\"sound\"") != std::string::npos) played.insert(Field(line, "clip"));
    }
    // The expected names come from the controller's own table, so a clip added there is covered
    // without a change here.
    for (const std::string& clip : SoundController::ClipNames()) EXPECT_TRUE(played.count(clip)) << clip << " never played";
    for (auto& line : ReadLines(directory / "out.log")) {
        EXPECT_EQ(line.find("dont exist audio clip"), std::string::npos) << line;
    }
}

TEST_F(HeadlessRunTest, EachMomentOfARunSoundsItsClip) {
    // A run of a few landings (no rocket) and one knock-off.
    ASSERT_EQ(Play("--seed 3 --bot perfect --runs 1 --bot-until 12 --max-seconds 300", "trace.jsonl"), 0);
    auto lines = ReadLines(directory / "trace.jsonl");
    // The clips sounded in each frame.
    std::map<long, std::set<std::string>> sounds;
    // The sounds are gathered in a pass of their own, because within a frame the trace may list a
    // sound after the event it belongs to.
    for (auto& line : lines) {
        if (line.find("\"event\":\"sound\"") != std::string::npos) sounds[Frame(line)].insert(Field(line, "clip"));
    }
    // Looking up a silent frame adds an empty set to the map, which is harmless here but is why
    // the map cannot be const.
    auto soundedAt = [&](long frame, const std::string& clip) { return sounds[frame].count(clip) > 0; };
    // Landing quality to clip. The lookup below uses at(), so a quality missing from this table
    // throws and fails the test instead of passing unnoticed.
    const std::map<std::string, std::string> landingClip = {
        {"perfect", "2_TofuBound"}, {"normal", "2_TofuBound2"}, {"shaky", "5_GirlLand"}};
    int landings = 0, hits = 0, starts = 0, losses = 0;
    for (auto& line : lines) {
        long frame = Frame(line);
        if (line.find("\"event\":\"landing\"") != std::string::npos) {
            ++landings;
            EXPECT_TRUE(soundedAt(frame, landingClip.at(Field(line, "quality")))) << line;
        } else if (line.find("\"event\":\"hit\"") != std::string::npos && line.find("\"shielded\":false") != std::string::npos) {
            ++hits;
            // A knock-off needs both clips in the same frame; one of them alone is not enough.
            // Hits taken by a shield are left out by the condition above.
            EXPECT_TRUE(soundedAt(frame, "4_GirlHit") && soundedAt(frame, "catcring")) << line;
        } else if (line.find("\"event\":\"run_start\"") != std::string::npos) {
            ++starts;
            EXPECT_TRUE(soundedAt(frame, "newBGM")) << "the run's music: " << line;
        } else if (line.find("\"event\":\"run_end\"") != std::string::npos) {
            ++losses;
            EXPECT_TRUE(soundedAt(frame, "Lose_SFX")) << line;
        }
    }
    // The checks in the loop run only for events that occur, so these counts prove that each kind
    // was really tested.
    EXPECT_GE(landings, 3);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(losses, 1);
}
