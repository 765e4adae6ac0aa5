/*
 * Keeps reminders, channels and shown notices in a schedule that is loaded at construction and
 * saved after each change, so they outlive the run. Schedule inserts by fire time, and DeliverDue
 * relies on that order to cut off the due front part with a binary search. What it shows is
 * recorded with its bus id, which CancelAll later uses to close it.
 */
#include "platform/DesktopNotifications.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"

namespace platform {

namespace {

// The desktop needs no run-time permission: the answer is there at once.
class AnsweredPermission : public NotificationPermissionRequest {
public:
    explicit AnsweredPermission(PermissionStatus status) : status_(status) {}
    PermissionStatus Status() override { return status_; }

private:
    PermissionStatus status_;
};

// Matches by id, so registering again updates the entry in place instead of adding a duplicate.
template <typename List, typename Item>
void Replace(List& list, const Item& item) {
    auto same = std::find_if(list.begin(), list.end(), [&](auto& existing) { return existing.id == item.id; });
    if (same != list.end()) *same = item;
    else list.push_back(item);
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path file, std::shared_ptr<NotificationPresenter> presenter,
                                           std::filesystem::path iconFolder, std::int64_t sessionStart)
    : schedule_(std::move(file)),
      presenter_(std::move(presenter)),
      iconFolder_(std::move(iconFolder)),
      sessionStart_(sessionStart) {
    schedule_.Load();
}

void DesktopNotifications::Store() { schedule_.Save(); }

void DesktopNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
    Replace(schedule_.groups, group);
    Store();
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    Replace(schedule_.channels, channel);
    Store();
}

void DesktopNotifications::CancelAll() {
    schedule_.reminders.clear();
    // What an earlier visit or a timer put on the desktop goes; what this start just showed stays
    // for the player to see.
    auto earlier = std::stable_partition(schedule_.shown.begin(), schedule_.shown.end(),
                                         [&](const ShownReminder& entry) { return entry.shownAt >= sessionStart_; });
    // The entries from here on were shown before this session: with a session start of 1000, one
    // shown at 999 is closed and one shown at 1000 stays.
    if (presenter_) {
        for (auto it = earlier; it != schedule_.shown.end(); ++it) presenter_->Close(it->busId);
    }
    // The old entries are forgotten even without a presenter to close them.
    schedule_.shown.erase(earlier, schedule_.shown.end());
    Store();
}

int DesktopNotifications::Schedule(const LocalNotification& notification) {
    // The advanced counter is saved along with the reminder, so ids keep counting up across runs.
    StoredReminder reminder{schedule_.nextId++, notification};
    // Finds the first reminder with a later time, so equal times stay in the order they were
    // scheduled.
    auto later = std::upper_bound(schedule_.reminders.begin(), schedule_.reminders.end(), notification.fireTime,
                                  [](std::int64_t time, auto& r) { return time < r.notification.fireTime; });
    schedule_.reminders.insert(later, reminder);
    Store();
    return reminder.id;
}

std::shared_ptr<NotificationPermissionRequest> DesktopNotifications::RequestPermission() {
    schedule_.permission = PermissionStatus::Allowed;
    Store();
    return std::make_shared<AnsweredPermission>(schedule_.permission);
}

std::string DesktopNotifications::IconPath(const std::string& name) const {
    if (iconFolder_.empty() || name.empty()) return {};
    std::filesystem::path path = iconFolder_ / (name + ".svg");
    std::error_code error;
    // The overloads taking an error code report failure without throwing; a missing icon gives an
    // empty path.
    return std::filesystem::exists(path, error) ? std::filesystem::absolute(path, error).string() : std::string();
}

DesktopNotice DesktopNotifications::NoticeFor(const LocalNotification& notification) const {
    return {notification.title, notification.text, IconPath(notification.smallIcon), IconPath(notification.largeIcon)};
}

int DesktopNotifications::DeliverDue(std::int64_t now) {
    auto& reminders = schedule_.reminders;
    // With fire times 10, 20 and 30 and now at 20, this points at 30: two reminders are due and
    // the one for 20 is shown.
    auto due = std::partition_point(reminders.begin(), reminders.end(),
                                    [&](const StoredReminder& r) { return r.notification.fireTime <= now; });
    if (due == reminders.begin()) return 0;
    // Copied, because the erase below would invalidate a reference into the list.
    const StoredReminder newest = *(due - 1);
    if (due - reminders.begin() > 1) {
        engine::Log::Info(fmt::format("reminders: {} older reminders passed unseen; showing the latest",
                                      due - reminders.begin() - 1));
    }
    reminders.erase(reminders.begin(), due);
    const LocalNotification& notification = newest.notification;
    std::optional<std::uint32_t> busId;
    if (presenter_ && presenter_->Available()) busId = presenter_->Show(NoticeFor(notification));
    // Empty when there is no presenter, it is unavailable or Show returned no id. The reminder
    // then goes to the log and is not kept for another try.
    if (busId) {
        schedule_.shown.push_back({*busId, now});
        engine::Log::Info(fmt::format("reminders: shown on the desktop: {} ({})", notification.title, *busId));
    } else {
        engine::Log::Info(fmt::format("reminders: no desktop notification service; reminder: {} - {}",
                                      notification.title, notification.text));
    }
    Store();
    // Counts the one reminder presented, in the log or on the desktop, not the older ones dropped
    // with it.
    return 1;
}

}  // namespace platform
