/*
 * Schedules local reminders for the coming slots and replaces the whole set on each rebuild. Start
 * registers the channel, asks for permission and schedules without waiting for the answer; pausing
 * and quitting schedule again. SetupNotification takes calendar times from SlotTimes and texts
 * from shuffled pools, then SendNotification turns each time into an instant and hands it to the
 * service.
 */
#include "services/PushNotification.h"

#include <numeric>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "ui/Ultils.h"

namespace {

// Wall-clock arithmetic: 08:00 plus 11 hours is 19:00 on the calendar, whatever the clocks do in
// between, so local date-times are counted on a clock without time zone or daylight saving.
const engine::FixedClock& WallClock() {
    static const engine::FixedClock clock(0, 0);
    return clock;
}

constexpr std::int64_t kHour = 3600;

std::vector<int> ShuffledIndices(std::size_t count) {
    std::vector<int> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    Ultils::Shuffle(indices);
    return indices;
}

// One shuffled pool, reused in the same order once every text was used.
struct PoolCursor {
    std::vector<int> order;
    std::size_t at = 0;

    // With the order 2, 0, 1 the calls give 2, 0, 1, 2 and so on. The order must not be empty,
    // which PoolsUsable ensures before a cursor is made.
    int Next() {
        if (at >= order.size()) at = 0;
        return order[at++];
    }
};

}  // namespace

void PushNotification::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

void PushNotification::Start() {
    RegisterChannel();
    RequestNotificationPermission();
    SetupNotification();
}

void PushNotification::Update() {
    // Dropping the request once it is answered is what makes permissionPending() false.
    if (permission_ && permission_->Status() != platform::PermissionStatus::Pending) permission_.reset();
}

void PushNotification::OnApplicationPause(bool paused) {
    // Only going to the background rebuilds the schedule; coming back does not.
    if (paused) SetupNotification();
}

void PushNotification::OnApplicationQuit() { SetupNotification(); }

platform::LocalNotifications& PushNotification::Service() const { return platform::LocalNotifications::Installed(); }

void PushNotification::RegisterChannel() {
    Service().RegisterChannelGroup({"Main", "Main notifications"});
    Service().RegisterChannel(
        {"channel_id", "Default Channel", "Generic notifications", platform::NotificationImportance::Default, "Main"});
}

void PushNotification::RequestNotificationPermission() { permission_ = Service().RequestPermission(); }

void PushNotification::SendNotification(const std::string& title, const std::string& text,
                                        const engine::DateTime& date) {
    platform::LocalNotification notification;
    notification.title = title;
    notification.text = text;
    notification.smallIcon = "icon_small";
    notification.largeIcon = "icon_large";
    // The time zone comes in only here, after the slot arithmetic is done.
    notification.fireTime = engine::Clock::Current().FromLocal(date);
    notification.channel = "channel_id";
    Service().Schedule(notification);
}

std::vector<engine::DateTime> PushNotification::SlotTimes(const engine::DateTime& now) {
    engine::DateTime midnight = now;
    midnight.hour = midnight.minute = midnight.second = 0;
    std::int64_t t = WallClock().FromLocal(midnight);
    // The first slot is the next 08:00 or 19:00: 07:30 gives 08:00 today, 18:59 gives 19:00 today,
    // and 19:00 gives midnight plus 32 hours, 08:00 tomorrow.
    if (now.hour < 8) t += 8 * kHour;
    else if (now.hour <= 18) t += 19 * kHour;
    else t += 32 * kHour;
    std::vector<engine::DateTime> slots;
    for (int k = 0; k < kSlots; ++k) {
        slots.push_back(WallClock().ToLocal(t));
        t += (k % 2 == 0 ? 11 : 13) * kHour;
    }
    return slots;
}

// Indices are drawn from the title count, so each title needs a body, while surplus bodies are
// harmless and stay unused.
bool PushNotification::PoolsUsable() const {
    return !weekdayTitle.empty() && !weekendTitle.empty() && weekdayDescribe.size() >= weekdayTitle.size() &&
           weekendDescribe.size() >= weekendTitle.size();
}

void PushNotification::SetupNotification() {
    // Cancelling comes before the pool check, so unusable pools leave nothing scheduled, and
    // repeated calls do not pile up reminders.
    Service().CancelAll();
    if (!PoolsUsable()) {
        engine::Log::Warning("reminders: a text pool is empty or lacks bodies; nothing scheduled");
        return;
    }
    engine::DateTime now = engine::Clock::Current().Now();
    // Separate cursors keep a weekend slot from using up a weekday text.
    PoolCursor weekday{ShuffledIndices(weekdayTitle.size())};
    PoolCursor weekend{ShuffledIndices(weekendTitle.size())};
    std::vector<engine::DateTime> slots = SlotTimes(now);
    for (const engine::DateTime& slot : slots) {
        // The slot's own day decides, not today's, so one schedule can draw on both pools.
        bool isWeekend = slot.dayOfWeek == 0 || slot.dayOfWeek == 6;
        if (isWeekend) {
            int i = weekend.Next();
            SendNotification(weekendTitle[i], weekendDescribe[i], slot);
        } else {
            int i = weekday.Next();
            SendNotification(weekdayTitle[i], weekdayDescribe[i], slot);
        }
    }
    engine::Trace::Emit("push", {{"scheduled", static_cast<int>(slots.size())}, {"first", slots.front().ToString()}});
}
