/*
 * These tests cover the command-line parser: it turns a list of arguments into a filled
 * CommandLine, or returns nothing and leaves a message that says why. The accepted cases check the
 * fields and their defaults. The refused ones look for a fragment of the message, so its wording
 * can change around that part. Screen names come from the same table the game uses, which ties the
 * checks on --open to what can be opened.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "screens/Screens.h"

namespace {
// The parser wants a place for its message in any case; this wrapper supplies one, so tests that
// expect success can leave it out. A given error string is overwritten each time, with no trace of
// an earlier call.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string message;
    auto line = CommandLine::Parse(args, message);
    if (error) *error = message;
    return line;
}
}  // namespace

TEST(CommandLineTest, ReadsEveryOption) {
    auto line = Parse({"--headless", "--data-dir", "/tmp/x", "--seed", "7", "--now", "2026-12-23T10:00:00", "--dt",
                       "0.02", "--bot", "good", "--mode", "gravity", "--runs", "3", "--bot-until", "40",
                       "--max-seconds", "90", "--trace", "-", "--screenshot", "a.png", "--at", "2.5", "--size", "430x932", "--services",
                       "off", "--set", "isTestAds=true", "--set", "webTotalTimeout=3", "--verbose"});
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->dataDir, "/tmp/x");
    // A separate flag records that a seed was given, so that any number, zero included, can be a
    // chosen seed.
    EXPECT_TRUE(line->seedGiven);
    EXPECT_EQ(line->seed, 7u);
    EXPECT_EQ(line->now, "2026-12-23T10:00:00");
    EXPECT_FLOAT_EQ(line->dt, 0.02f);
    EXPECT_EQ(line->bot, "good");
    EXPECT_EQ(line->mode, "gravity");
    EXPECT_EQ(line->runs, 3);
    EXPECT_EQ(line->botUntil, 40);
    EXPECT_FLOAT_EQ(line->maxSeconds, 90);
    EXPECT_EQ(line->trace, "-");
    EXPECT_EQ(line->screenshot, "a.png");
    EXPECT_FLOAT_EQ(line->screenshotAt, 2.5f);
    EXPECT_EQ(line->width, 430);
    EXPECT_EQ(line->height, 932);
    EXPECT_EQ(line->services, "off");
    EXPECT_TRUE(line->verbose);
    // --set may be repeated, and the pairs keep the order they were given in. The count is fatal
    // because the next line reads the second pair.
    ASSERT_EQ(line->settings.size(), 2u);
    EXPECT_EQ(line->settings[1], (std::pair<std::string, std::string>{"webTotalTimeout", "3"}));
}

TEST(CommandLineTest, DefaultsWithoutOptions) {
    auto line = Parse({});
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->headless);
    EXPECT_EQ(line->bot, "none");
    EXPECT_EQ(line->services, "embedded");
    // This score and the window size below are promises to scripts that leave the options out, so
    // changing a default breaks this test on purpose.
    EXPECT_EQ(line->botUntil, 50);
    EXPECT_FALSE(line->seedGiven);
    EXPECT_EQ(line->width, 540);
    EXPECT_EQ(line->height, 960);
}

TEST(CommandLineTest, RefusesBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // Numbers must be read to the end, so 12x is refused and not taken as 12. A time step of zero
    // is refused as well. --set needs both a name and an equals sign, and --trace as the last
    // argument has no value to take. A size needs two positive parts, and 10x960 is well formed
    // but refused for its width.
    const Case cases[] = {
        {{"--bot", "cheater"}, "bad value for --bot"},
        {{"--mode", "hard"}, "bad value for --mode"},
        {{"--dt", "0"}, "bad value for --dt"},
        {{"--dt", "abc"}, "bad value for --dt"},
        {{"--runs", "-1"}, "bad value for --runs"},
        {{"--seed", "12x"}, "bad value for --seed"},
        {{"--set", "=value"}, "bad value for --set"},
        {{"--set", "novalue"}, "bad value for --set"},
        {{"--trace"}, "--trace needs a value"},
        {{"--size", "540"}, "bad value for --size"},
        {{"--size", "540x"}, "bad value for --size"},
        {{"--size", "10x960"}, "bad value for --size"},
        {{"--size", "540x-960"}, "bad value for --size"},
        {{"--fly"}, "unknown option '--fly'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
        // The fragment names the option at fault, so a refusal for some other reason does not
        // pass.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(CommandLineTest, OpenTakesOnlyScreensInTheGame) {
    std::string error;
    auto line = Parse({"--open", "collection"}, &error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->open, "collection");

    EXPECT_FALSE(Parse({"--open", "casino"}, &error));
    EXPECT_NE(error.find("unknown screen 'casino'"), std::string::npos) << error;
    EXPECT_NE(error.find("collection"), std::string::npos) << "the error lists the names: " << error;

    for (const ScreenEntry& entry : Screens::All()) {
        // An entry without a build function is a listed name whose screen cannot be opened yet.
        // Once the table has none left, the loop checks nothing and still passes.
        if (entry.build) continue;
        EXPECT_FALSE(Parse({"--open", entry.name}, &error)) << "a screen not in the game yet is refused at start";
        EXPECT_NE(error.find("not in the game yet"), std::string::npos) << error;
    }

    EXPECT_FALSE(Parse({"--open"}, &error));
    ASSERT_TRUE(Parse({"--open", "collection,store"}, &error)) << error;
    EXPECT_FALSE(Parse({"--open", "collection,casino"}, &error)) << "every name of a list is checked";
    // The trailing comma leaves an empty last name, which is refused like an unknown one.
    EXPECT_FALSE(Parse({"--open", "collection,"}, &error));
}

TEST(CommandLineTest, HelpListsEveryScreenName) {
    std::string usage = CommandLine::Usage();
    // The names are written out here and not read from the table, so a screen that drops out of
    // the table is noticed.
    for (const char* name : {"collection", "store", "daily", "events", "challenges", "settings", "profile",
                             "leaderboard", "share", "rate"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
}

TEST(CommandLineTest, ReminderCommandsAndTheSharePress) {
    // Both reminder commands may be given together; neither excludes the other.
    auto line = Parse({"--list-reminders", "--deliver-reminders", "--data-dir", "/tmp/r"});
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->listReminders);
    EXPECT_TRUE(line->deliverReminders);
    line = Parse({"--open", "share", "--share"});
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->share);
    std::string error;
    // --share presses a button on the share screen, so it is refused without --open share, and
    // equally when another screen is opened. The message names the option that is needed.
    EXPECT_FALSE(Parse({"--share"}, &error));
    EXPECT_NE(error.find("--open share"), std::string::npos) << error;
    EXPECT_FALSE(Parse({"--open", "settings", "--share"}, &error));
}
