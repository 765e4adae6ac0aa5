// The desktop's reminder schedule: kept in the data directory, read back, delivered when due.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/DesktopNotifications.h"
#include "support/TempFolder.h"

namespace {

// Takes the place of the real desktop and remembers what it was asked to show and close, so the
// tests need no notification service.
class RecordingPresenter : public platform::NotificationPresenter {
public:
    bool available = true;
    std::vector<platform::DesktopNotice> shown;
    std::vector<std::uint32_t> closed;

    bool Available() override { return available; }
    std::optional<std::uint32_t> Show(const platform::DesktopNotice& notice) override {
        shown.push_back(notice);
        // The notice is stored before the id is computed, so the first one gets 101 and the second
        // 102. Tests that check closed notices rely on these numbers.
        return static_cast<std::uint32_t>(100 + shown.size());
    }
    void Close(std::uint32_t id) override { closed.push_back(id); }
};

// The text is derived from the title, so a test can tell from either one which reminder it is
// looking at.
platform::LocalNotification Reminder(const std::string& title, std::int64_t fireTime) {
    return {title, title + " text", "icon_small", "icon_large", fireTime, "channel_id"};
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestTempPath("reminders");
        // Clears what an interrupted earlier run may have left, since a leftover schedule file
        // would be read back by the first Open.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "icons");
        std::ofstream(folder / "icons" / "icon_small.svg") << "<svg/>";
        std::ofstream(folder / "icons" / "icon_large.svg") << "<svg/>";
        // The listener captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        listener = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener);
        std::filesystem::remove_all(folder);
    }

    // Each call builds a new object on the same file, which plays the part of a new start of the
    // game. The presenter is shared between them, so its ids keep counting across such restarts.
    std::unique_ptr<platform::DesktopNotifications> Open(std::int64_t sessionStart = 0) {
        return std::make_unique<platform::DesktopNotifications>(file(), presenter, folder / "icons", sessionStart);
    }
    std::filesystem::path file() const { return folder / "reminders.json"; }
    bool Logged(const std::string& fragment) const {
        for (auto& line : log) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path folder;
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::vector<std::string> log;
    int listener = 0;
};

TEST_F(DesktopNotificationsTest, TheScheduleOutlivesTheGame) {
    {
        // The inner block destroys this object before the file is opened again, so what the second
        // one knows can only come from disk.
        auto reminders = Open();
        reminders->RegisterChannelGroup({"Main", "Main notifications"});
        reminders->RegisterChannel({"channel_id", "Default Channel", "Generic notifications",
                                    platform::NotificationImportance::Default, "Main"});
        reminders->RequestPermission();
        // Scheduled in the wrong order on purpose, so that the order found later must come from
        // the firing times.
        reminders->Schedule(Reminder("later", 2000));
        reminders->Schedule(Reminder("sooner", 1000));
    }
    auto reopened = Open();
    const auto& schedule = reopened->schedule();
    ASSERT_EQ(schedule.reminders.size(), 2u);
    EXPECT_EQ(schedule.reminders[0].notification.title, "sooner") << "kept in firing order";
    EXPECT_EQ(schedule.reminders[1].notification.text, "later text");
    EXPECT_EQ(schedule.reminders[1].notification.channel, "channel_id");
    ASSERT_EQ(schedule.channels.size(), 1u);
    EXPECT_EQ(schedule.channels[0].group, "Main");
    EXPECT_EQ(schedule.permission, platform::PermissionStatus::Allowed);

    engine::FixedClock utc(0);
    std::string lines = schedule.ToJsonLines(utc);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    // The reminder at 1000 seconds falls 16 minutes and 40 seconds after the epoch, hence 00:16:40
    // with a clock that has no offset. The text has one line for each of the two reminders.
    EXPECT_NE(lines.find("\"local\":\"1970-01-01T00:16:40\""), std::string::npos) << lines;
}

TEST_F(DesktopNotificationsTest, OnlyTheLatestDueReminderIsShown) {
    {
        auto reminders = Open();
        reminders->Schedule(Reminder("missed", 1000));
        reminders->Schedule(Reminder("due", 2000));
        reminders->Schedule(Reminder("future", 5000));
    }
    auto reminders = Open(3000);
    // At 3000 both the reminder of 1000 and that of 2000 have passed. Only the later is shown and
    // counted, the older is dropped with a log line, and the one at 5000 stays scheduled.
    EXPECT_EQ(reminders->DeliverDue(3000), 1);
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].title, "due");
    EXPECT_EQ(presenter->shown[0].text, "due text");
    // The notice carries full paths: the icon name from the reminder gains the .svg ending and is
    // looked up in the icon folder.
    EXPECT_EQ(presenter->shown[0].iconPath, std::filesystem::absolute(folder / "icons" / "icon_small.svg").string());
    EXPECT_EQ(presenter->shown[0].imagePath, std::filesystem::absolute(folder / "icons" / "icon_large.svg").string());
    EXPECT_TRUE(Logged("1 older reminders passed unseen"));

    EXPECT_EQ(reminders->DeliverDue(3000), 0) << "a reminder is delivered once";
    // The first object is still alive here, so the delivery itself must have written the file and
    // not some later clean-up.
    auto reopened = Open(4000);
    ASSERT_EQ(reopened->schedule().reminders.size(), 1u) << "delivered ones are gone from the file";
    EXPECT_EQ(reopened->schedule().reminders[0].notification.title, "future");
    // The firing time is inclusive: at 4999 the reminder waits, at exactly 5000 it is delivered.
    EXPECT_EQ(reopened->DeliverDue(4999), 0);
    EXPECT_EQ(reopened->DeliverDue(5000), 1);
}

TEST_F(DesktopNotificationsTest, CancellingTakesEarlierRemindersOffTheDesktopButNotThisStartsOne) {
    {
        auto reminders = Open(0);
        reminders->Schedule(Reminder("from a timer", 1000));
        reminders->DeliverDue(1500);  // shown as 101
    }
    // The new session begins at 3000. Notice 101 was shown at 1500 and so belongs to an earlier
    // one, while 102 is shown at 3000, which already counts as this session.
    auto reminders = Open(3000);
    reminders->Schedule(Reminder("at start", 2500));
    reminders->DeliverDue(3000);  // shown as 102, in this session
    reminders->Schedule(Reminder("next week", 9000));
    reminders->CancelAll();
    // Cancelling closes 101 and drops the waiting "next week", but leaves 102 on screen and in the
    // list of shown notices, where a later session can still find its id.
    EXPECT_EQ(presenter->closed, std::vector<std::uint32_t>{101});
    EXPECT_TRUE(reminders->schedule().reminders.empty());
    ASSERT_EQ(reminders->schedule().shown.size(), 1u);
    EXPECT_EQ(reminders->schedule().shown[0].busId, 102u);
}

TEST_F(DesktopNotificationsTest, WithNoDesktopTheReminderIsLogged) {
    presenter->available = false;
    auto reminders = Open();
    reminders->Schedule(Reminder("Your cat misses you!", 1000));
    // Writing the reminder to the log counts as delivery, so the result is 1 and the reminder
    // leaves the schedule instead of coming up again at the next check.
    EXPECT_EQ(reminders->DeliverDue(1000), 1);
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_TRUE(Logged("no desktop notification service; reminder: Your cat misses you! - Your cat misses you! text"));
    EXPECT_TRUE(reminders->schedule().reminders.empty());
}

TEST_F(DesktopNotificationsTest, AnUnusableFileGivesAFreshSchedule) {
    struct Case {
        const char* contents;
        const char* logged;
    };
    // The contents range from nothing at all, through text cut off in the middle, an id of the
    // wrong type and a list at the top level, to a version number that is too high. The last is
    // reported differently from damage, though it is replaced in the same way.
    const std::vector<Case> cases = {
        {"", "is empty"},
        {"  \n", "is empty"},
        {"{\"version\":1,\"reminders\":[{\"id\":1,\"title\":", "is damaged"},
        {"{\"version\":1,\"groups\":[],\"channels\":[],\"reminders\":[{\"id\":\"x\"}]}", "is damaged"},
        {"[1,2,3]", "is damaged"},
        {"{\"version\":7,\"reminders\":[]}", "newer version of the game (7)"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before Open reads them. Truncating removes the schedule written by the previous case.
        std::ofstream(file(), std::ios::trunc) << c.contents;
        // Without this, messages from the previous case could satisfy the checks below.
        log.clear();
        auto reminders = Open();
        EXPECT_TRUE(reminders->schedule().reminders.empty()) << c.contents;
        EXPECT_TRUE(Logged(c.logged)) << c.contents;
        EXPECT_TRUE(Logged("starting a fresh schedule")) << c.contents;
        reminders->Schedule(Reminder("fresh", 100));
        // Opening again while the first object lives shows that scheduling a reminder is enough to
        // overwrite the unusable file.
        auto reopened = Open();
        ASSERT_EQ(reopened->schedule().reminders.size(), 1u) << "the fresh schedule replaced " << c.contents;
        EXPECT_EQ(reopened->schedule().reminders[0].notification.title, "fresh");
    }
}

TEST_F(DesktopNotificationsTest, AnUnwritableFolderKeepsTheScheduleInMemory) {
    // The path runs through icon_small.svg, which is an ordinary file, so no folder can exist
    // there. This fails whatever rights the user running the test has, unlike a folder made
    // read-only.
    auto reminders = std::make_unique<platform::DesktopNotifications>(folder / "icons" / "icon_small.svg" / "x.json",
                                                                      presenter, folder / "icons", 0);
    reminders->Schedule(Reminder("kept", 100));
    reminders->Schedule(Reminder("and kept", 200));
    EXPECT_EQ(reminders->schedule().reminders.size(), 2u);
    int told = 0;
    // Adds one for each matching line. Two reminders were scheduled, so a message per failed write
    // would give 2.
    for (auto& line : log) told += line.find("reminders: cannot write") != std::string::npos;
    EXPECT_EQ(told, 1) << "said once, not at every change";
}

}  // namespace
