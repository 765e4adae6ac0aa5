// The reminder commands of the game binary, on the schedule a play session leaves behind.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameBinary.h"

#include "support/TempFolder.h"

namespace {

// Each command is a process of its own, so the schedule passes from one to the next only through
// the files in the data folder. The clock is given with --now, which keeps the dates fixed
// whatever day the tests run.
class ReminderCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = TestTempPath("tofuhop-reminders");
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Runs the game with no session bus, so a delivery can only be logged.
    int Run(const std::string& options, const std::string& output) {
        // Both variables are removed because a session bus can also be found through the runtime
        // directory. Standard output and error go to separate files, so the listed reminders can
        // be counted without log lines among them.
        std::string command = "env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR " + Game() + " --data-dir " +
                              directory.string() + " " + options + " > " + (directory / output).string() +
                              " 2> " + (directory / (output + ".err")).string();
        return std::system(command.c_str());
    }

    std::filesystem::path directory;
};

TEST_F(ReminderCommandTest, APlaySessionLeavesFourteenRemindersThatComeDueOneByOne) {
    // At 07:30 both of the day's times, 08:00 and 19:00, are still ahead, so seven days of two
    // reminders make 14, from the 23rd at 08:00 to the 29th at 19:00.
    ASSERT_EQ(Run("--headless --services off --now 2026-12-23T07:30:00 --max-seconds 2", "play.log"), 0);
    ASSERT_TRUE(std::filesystem::exists(directory / "reminders.json"));

    ASSERT_EQ(Run("--list-reminders --now 2026-12-23T07:31:00", "list.jsonl"), 0);
    auto lines = ReadLines(directory / "list.jsonl");
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_NE(lines.front().find("\"local\":\"2026-12-23T08:00:00\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("\"local\":\"2026-12-29T19:00:00\""), std::string::npos) << lines.back();
    for (auto& line : lines) EXPECT_NE(line.find("\"channel\":\"channel_id\""), std::string::npos) << line;

    // A timer at 09:00 finds the 08:00 reminder due; with no desktop it goes to the log.
    ASSERT_EQ(Run("--deliver-reminders --now 2026-12-23T09:00:00", "deliver.log"), 0);
    auto log = ReadLines(directory / "deliver.log.err");
    // The count covers all of standard error, so an extra message of any kind would fail here too.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no desktop notification service; reminder: "), std::string::npos) << log[0];

    ASSERT_EQ(Run("--list-reminders --now 2026-12-23T09:00:00", "after.jsonl"), 0);
    auto after = ReadLines(directory / "after.jsonl");
    ASSERT_EQ(after.size(), 13u);
    // The delivery took the first entry out of the stored schedule and left the rest as they were,
    // so the old second line is now the first.
    EXPECT_EQ(after.front(), lines[1]) << "the 19:00 reminder is next";
}

TEST_F(ReminderCommandTest, TheGameShowsTheDueReminderAsItStartsThenSchedulesAFreshWeek) {
    ASSERT_EQ(Run("--headless --services off --now 2026-12-23T07:30:00 --max-seconds 1", "first.log"), 0);
    // The first run left reminders for 08:00 and 19:00 that day, and by 20:30 both have passed
    // without a delivery.
    ASSERT_EQ(Run("--headless --services off --now 2026-12-23T20:30:00 --max-seconds 1", "second.log"), 0);
    int delivered = 0;
    for (auto& line : ReadLines(directory / "second.log.err")) {
        // The comparison adds 1 for a matching line and 0 for another.
        delivered += line.find("no desktop notification service; reminder: ") != std::string::npos;
    }
    EXPECT_EQ(delivered, 1) << "08:00 and 19:00 were due: the latest is shown";
    ASSERT_EQ(Run("--list-reminders --now 2026-12-23T20:31:00", "list.jsonl"), 0);
    auto lines = ReadLines(directory / "list.jsonl");
    // The new week replaces the old one: 12 reminders of the first schedule were still to come,
    // and keeping them as well would give 26 lines. At 20:30 both times of the 23rd are over, so
    // the week begins on the 24th.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_NE(lines.front().find("\"local\":\"2026-12-24T08:00:00\""), std::string::npos) << lines.front();
}

TEST_F(ReminderCommandTest, ADamagedScheduleIsReplacedWhenTheGameStarts) {
    // The JSON breaks off inside the first reminder. The temporary stream is closed at the end of
    // the statement, so the file is complete on disk before the game starts.
    std::ofstream(directory / "reminders.json") << "{\"version\":1,\"reminders\":[{";
    ASSERT_EQ(Run("--headless --services off --now 2026-12-23T20:00:00 --max-seconds 1", "play.log"), 0);
    auto err = ReadLines(directory / "play.log.err");
    bool told = false;
    for (auto& line : err) told |= line.find("is damaged") != std::string::npos;
    EXPECT_TRUE(told);
    ASSERT_EQ(Run("--list-reminders --now 2026-12-23T20:00:00", "list.jsonl"), 0);
    auto lines = ReadLines(directory / "list.jsonl");
    // A full week is listed, so the damaged file neither stopped the game nor stayed in place.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_NE(lines.front().find("\"local\":\"2026-12-24T08:00:00\""), std::string::npos) << lines.front();
}

}  // namespace
