#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/LocalNotifications.h"
#include "platform/NotificationPresenter.h"
#include "platform/ReminderSchedule.h"

namespace platform {

// The desktop's local notifications: the schedule lives in a file of the data directory; a
// reminder whose time has come is put on the desktop when the game starts or when a timer runs
// `tofuhop --deliver-reminders`. Without a desktop to show it on, it is written to the log.
class DesktopNotifications : public LocalNotifications {
public:
    // iconFolder holds "<icon name>.svg" for the notifications' icons; empty: no icons.
    DesktopNotifications(std::filesystem::path file, std::shared_ptr<NotificationPresenter> presenter,
                         std::filesystem::path iconFolder, std::int64_t sessionStart);

    void RegisterChannelGroup(const NotificationChannelGroup& group) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAll() override;
    int Schedule(const LocalNotification& notification) override;
    std::shared_ptr<NotificationPermissionRequest> RequestPermission() override;

    // Shows the newest reminder due at now and drops older due ones, which came and went while
    // nobody was there to see them. Returns how many reminders were shown or logged (0 or 1).
    int DeliverDue(std::int64_t now);

    const ReminderSchedule& schedule() const { return schedule_; }

private:
    DesktopNotice NoticeFor(const LocalNotification& notification) const;
    std::string IconPath(const std::string& name) const;
    void Store();

    ReminderSchedule schedule_;
    std::shared_ptr<NotificationPresenter> presenter_;
    std::filesystem::path iconFolder_;
    std::int64_t sessionStart_;
};

}  // namespace platform
