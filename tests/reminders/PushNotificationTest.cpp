// The week of reminders: slot times, weekday and weekend pools, rebuilds.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "platform/LocalNotifications.h"
#include "services/PushNotification.h"
#include "support/WorldFixture.h"

namespace {

// Keeps what is scheduled; the permission stays pending for a number of checks.
class RecordingNotifications : public platform::LocalNotifications {
public:
    // The answer comes once the checks exceed pendingChecks. With 3, checks one to three say
    // Pending and the fourth says Denied; with the default 0 the very first check is already
    // answered.
    struct Request : platform::NotificationPermissionRequest {
        int pendingChecks = 0;
        int checks = 0;
        platform::PermissionStatus Status() override {
            ++checks;
            return checks > pendingChecks ? platform::PermissionStatus::Denied : platform::PermissionStatus::Pending;
        }
    };

    std::vector<platform::NotificationChannelGroup> groups;
    std::vector<platform::NotificationChannel> channels;
    std::vector<platform::LocalNotification> scheduled;
    // RequestPermission hands out this same object, so a test can set pendingChecks before the
    // first frame and read the number of checks afterwards.
    std::shared_ptr<Request> request = std::make_shared<Request>();
    int cancels = 0;

    void RegisterChannelGroup(const platform::NotificationChannelGroup& group) override { groups.push_back(group); }
    void RegisterChannel(const platform::NotificationChannel& channel) override { channels.push_back(channel); }
    // Clearing the list here makes its size the number of notifications scheduled since the last
    // cancel. A rebuild that skipped the cancel would show up as 28 entries instead of 14.
    void CancelAll() override {
        ++cancels;
        scheduled.clear();
    }
    int Schedule(const platform::LocalNotification& notification) override {
        scheduled.push_back(notification);
        // Ids are positions counted from 1, so they start over after CancelAll.
        return static_cast<int>(scheduled.size());
    }
    std::shared_ptr<platform::NotificationPermissionRequest> RequestPermission() override { return request; }
};

// EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value. A
// text that doesn't parse fails the test, but the test runs on with whatever time holds.
engine::DateTime At(const std::string& text) {
    engine::DateTime time;
    EXPECT_TRUE(engine::Clock::ParseDateTime(text, time)) << text;
    return time;
}

class PushNotificationTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        platform::LocalNotifications::Install(service);
    }
    // Undoes SetUp in reverse: the recorder is uninstalled first, then the world goes.
    void TearDown() override {
        platform::LocalNotifications::Install(nullptr);
        WorldFixture::TearDown();
    }

    // Takes local time and converts it to the clock's own time. The cast is unchecked, so the
    // world must be running on a FixedClock. Call it before the frames that build the schedule.
    void StartAt(const std::string& now) {
        static_cast<engine::FixedClock&>(world.clock()).Set(world.clock().FromLocal(At(now)));
    }

    // The first two letters of a title tell its pool, and each text is its title plus " text", so
    // a test can see from one notification both where it came from and whether title and text
    // belong together. Scheduling waits for the first frame, which is why tests may still change
    // the pools after this returns.
    PushNotification& MakePush() {
        auto* push = engine::GameObject::Create("PushNotification")->AddComponent<PushNotification>();
        push->weekdayTitle = {"wd0", "wd1", "wd2", "wd3", "wd4", "wd5"};
        push->weekdayDescribe = {"wd0 text", "wd1 text", "wd2 text", "wd3 text", "wd4 text", "wd5 text"};
        push->weekendTitle = {"we0", "we1", "we2", "we3", "we4", "we5"};
        push->weekendDescribe = {"we0 text", "we1 text", "we2 text", "we3 text", "we4 text", "we5 text"};
        return *push;
    }

    // Fire times are kept in the clock's own time; converting back to local lets tests compare
    // them with the slot hours.
    std::string LocalTime(const platform::LocalNotification& n) { return world.clock().ToLocal(n.fireTime).ToString(); }

    std::shared_ptr<RecordingNotifications> service = std::make_shared<RecordingNotifications>();
};

// firstSlots may list fewer than the fourteen slots; lastSlot then pins the far end of the week.
struct StartCase {
    const char* now;
    std::vector<const char*> firstSlots;  // the first slots, local time
    const char* lastSlot;
};

// The start hour picks one of three patterns. Before 08:00 the slots are 08:00 and 19:00 from
// today; from 08:00 until 18:59 they are 19:00 and the following 06:00; from 19:00 on they are
// 08:00 and 19:00 from tomorrow. A start exactly on a slot hour doesn't get that slot: 08:00
// begins at 19:00.
TEST(PushNotificationSlots, FourteenSlotsFromTheHourOfTheStart) {
    const std::vector<StartCase> cases = {
        // Wednesday morning: 08:00 and 19:00 for a week.
        {"2026-12-23T07:30:00", {"2026-12-23T08:00:00", "2026-12-23T19:00:00", "2026-12-24T08:00:00"},
         "2026-12-29T19:00:00"},
        // Friday noon: 19:00 and 06:00 of the next day, the last on the next Friday at 06:00.
        {"2026-12-25T12:00:00", {"2026-12-25T19:00:00", "2026-12-26T06:00:00", "2026-12-26T19:00:00"},
         "2027-01-01T06:00:00"},
        {"2026-12-23T18:59:00", {"2026-12-23T19:00:00", "2026-12-24T06:00:00"}, "2026-12-30T06:00:00"},
        {"2026-12-23T19:00:00", {"2026-12-24T08:00:00", "2026-12-24T19:00:00"}, "2026-12-30T19:00:00"},
        {"2026-12-23T00:00:00", {"2026-12-23T08:00:00"}, "2026-12-29T19:00:00"},
        {"2026-12-23T08:00:00", {"2026-12-23T19:00:00"}, "2026-12-30T06:00:00"},
        {"2026-12-31T23:59:59", {"2027-01-01T08:00:00", "2027-01-01T19:00:00"}, "2027-01-07T19:00:00"},
    };
    for (const StartCase& c : cases) {
        auto slots = PushNotification::SlotTimes(At(c.now));
        // Must stop the test on a wrong count, since the indexing and back() below rely on it.
        ASSERT_EQ(slots.size(), 14u) << c.now;
        for (std::size_t i = 0; i < c.firstSlots.size(); ++i) {
            EXPECT_EQ(slots[i].ToString(), c.firstSlots[i]) << "start " << c.now << ", slot " << i;
        }
        EXPECT_EQ(slots.back().ToString(), c.lastSlot) << "start " << c.now;
    }
}

// The pool follows the date of the slot, not that of the start: a Friday start gives a weekday
// text at 19:00 and a weekend text eleven hours later, at 06:00 on Saturday.
TEST_F(PushNotificationTest, WeekendSlotsTakeWeekendTextsOnTheirOwnDate) {
    StartAt("2026-12-25T12:00:00");  // a Friday
    PushNotification& push = MakePush();
    Frames(2);
    ASSERT_EQ(service->scheduled.size(), 14u);
    std::map<std::string, std::string> expectedKind = {
        {"2026-12-25T19:00:00", "wd"}, {"2026-12-26T06:00:00", "we"}, {"2026-12-26T19:00:00", "we"},
        {"2026-12-27T06:00:00", "we"}, {"2026-12-27T19:00:00", "we"}, {"2026-12-28T06:00:00", "wd"},
        {"2027-01-01T06:00:00", "wd"},
    };
    for (auto& n : service->scheduled) {
        auto kind = expectedKind.find(LocalTime(n));
        // The table holds the slots around the changes of pool and the last one. The others,
        // Monday evening to Thursday evening, are checked just for pairing, channel and icons.
        if (kind != expectedKind.end()) {
            EXPECT_EQ(n.title.substr(0, 2), kind->second) << LocalTime(n);
        }
        EXPECT_EQ(n.text, n.title + " text") << "titles and texts are paired by index";
        EXPECT_EQ(n.channel, "channel_id");
        EXPECT_EQ(n.smallIcon, "icon_small");
        EXPECT_EQ(n.largeIcon, "icon_large");
    }
    EXPECT_EQ(LocalTime(service->scheduled.back()), "2027-01-01T06:00:00");
    (void)push;
}

TEST_F(PushNotificationTest, AShortPoolRepeatsOneShuffledOrder) {
    StartAt("2026-12-21T07:00:00");  // a Monday: ten weekday slots, four weekend ones
    PushNotification& push = MakePush();
    // Titles and texts are replaced together, before the first frame, so that they still pair by
    // index.
    push.weekdayTitle = {"a", "b", "c"};
    push.weekdayDescribe = {"a text", "b text", "c text"};
    Frames(2);
    std::vector<std::string> weekday;
    for (auto& n : service->scheduled) {
        // One-letter titles are the weekday ones here, as the weekend titles keep three letters.
        if (n.title.size() == 1) weekday.push_back(n.title);
    }
    ASSERT_EQ(weekday.size(), 10u);
    std::set<std::string> firstThree(weekday.begin(), weekday.begin() + 3);
    EXPECT_EQ(firstThree.size(), 3u) << "every text once before any repeats";
    // The shuffle itself is random, so the test accepts any order as long as it cycles, such as c,
    // a, b, c, a, b and so on up to ten.
    for (std::size_t i = 3; i < weekday.size(); ++i) EXPECT_EQ(weekday[i], weekday[i % 3]) << "slot " << i;
}

TEST_F(PushNotificationTest, RebuildsAtStartBackgroundAndQuitKeepingFourteen) {
    StartAt("2026-12-23T10:00:00");
    MakePush();
    Frames(2);
    ASSERT_EQ(service->scheduled.size(), 14u);
    ASSERT_EQ(service->groups.size(), 1u);
    EXPECT_EQ(service->groups[0].id, "Main");
    EXPECT_EQ(service->groups[0].name, "Main notifications");
    ASSERT_EQ(service->channels.size(), 1u);
    EXPECT_EQ(service->channels[0].id, "channel_id");
    EXPECT_EQ(service->channels[0].name, "Default Channel");
    EXPECT_EQ(service->channels[0].description, "Generic notifications");
    EXPECT_EQ(service->channels[0].group, "Main");

    world.SendApplicationPause(true);
    Seconds(20);
    world.SendApplicationPause(false);
    world.SendApplicationPause(true);
    // One cancel at the start and one for each of the two pauses; coming back between them adds
    // none.
    EXPECT_EQ(service->cancels, 3);
    EXPECT_EQ(service->scheduled.size(), 14u) << "two backgrounds within a minute leave one schedule";
    world.SendApplicationPause(false);
    EXPECT_EQ(service->cancels, 3) << "returning to the foreground does nothing";
    world.SendApplicationQuit();
    EXPECT_EQ(service->cancels, 4);
    EXPECT_EQ(service->scheduled.size(), 14u);
}

TEST_F(PushNotificationTest, ThePermissionIsCheckedEachFrameWhilePending) {
    // Set before the component runs, so that its first check already finds the request pending.
    service->request->pendingChecks = 3;
    StartAt("2026-12-23T10:00:00");
    PushNotification& push = MakePush();
    Frames(1);
    EXPECT_EQ(service->scheduled.size(), 14u) << "scheduling does not wait for the answer";
    EXPECT_TRUE(push.permissionPending());
    Frames(10);
    EXPECT_FALSE(push.permissionPending());
    EXPECT_EQ(service->request->checks, 4) << "three pending checks, one answer, then no more";
    EXPECT_EQ(service->scheduled.size(), 14u) << "a refusal changes nothing";
}

// One empty pool is enough to drop the whole week, though the weekday pool is still full and most
// of these slots are on weekdays. The message is logged once over the two frames.
TEST_F(PushNotificationTest, AnEmptyPoolSchedulesNothing) {
    StartAt("2026-12-23T10:00:00");
    PushNotification& push = MakePush();
    push.weekendTitle.clear();
    Frames(2);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(CountLog("nothing scheduled"), 1);
}

}  // namespace
