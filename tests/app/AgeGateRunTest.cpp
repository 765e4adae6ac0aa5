// The age gate from the command line: the remote switch's default shows it to a fresh player.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GameBinary.h"
#include "support/TempFolder.h"

namespace {

// Runs the game twice in one data folder, first with the default settings and then with the switch
// on, and looks in the trace for the age panel being shown.
TEST(AgeGateRun, TheRemoteSwitchShowsTheGateToAFreshPlayer) {
    auto directory = TestTempPath("tofuhop-age");
    // A run that failed on a fatal check leaves its folder behind, so leftovers are cleared first.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    // Seed and clock are fixed, so the options passed in are the only intended difference between
    // the two runs.
    auto play = [&](const std::string& options, const std::string& trace) {
        std::string command = Game() + " --headless --seed 2 --now 2026-12-23T10:00:00 --data-dir " +
                              directory.string() + " --trace " + (directory / trace).string() + " " + options +
                              " --max-seconds 24 > " + (directory / "out.log").string() + " 2>&1";
        return std::system(command.c_str());
    };
    auto shown = [&](const std::string& trace) {
        for (auto& line : ReadLines(directory / trace)) {
            if (line.find(R"("name":"AgePanel","shown":true)") != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_EQ(play("", "default.jsonl"), 0);
    EXPECT_FALSE(shown("default.jsonl")) << "off by default";
    // Deleting the saved preferences makes the player fresh again; otherwise the second run would
    // continue from the first one's save.
    std::filesystem::remove(directory / "preferences.sqlite");
    ASSERT_EQ(play("--set remoteConfigDefault.RestrictedAge=true", "asked.jsonl"), 0);
    EXPECT_TRUE(shown("asked.jsonl"));
    std::filesystem::remove_all(directory);
}

}  // namespace
