/*
 * Keeps one process-wide notification service in a static slot: Install replaces it, and Installed
 * returns it, first building a desktop one when the slot is empty.
 */
#include "platform/LocalNotifications.h"

#include <ctime>

#include "platform/DesktopNotifications.h"
#include "platform/FreedesktopNotifier.h"

namespace platform {

namespace {
std::shared_ptr<LocalNotifications>& LocalNotificationsSlot() {
    static std::shared_ptr<LocalNotifications> service;
    return service;
}
}  // namespace

LocalNotifications& LocalNotifications::Installed() {
    auto& service = LocalNotificationsSlot();
    // Checked on each call, so the desktop service is built on first use and again after Install
    // was given null.
    if (!service) {
        service = std::make_shared<DesktopNotifications>(ReminderSchedule::DefaultFile(),
                                                         std::make_shared<FreedesktopNotifier>(),
                                                         std::filesystem::path(), std::time(nullptr));
    }
    return *service;
}

void LocalNotifications::Install(std::shared_ptr<LocalNotifications> service) { LocalNotificationsSlot() = std::move(service); }

// ReminderSchedule saves these words and ImportanceFrom reads them back, so changing one changes
// how saved channels load.
const char* ToText(NotificationImportance importance) {
    switch (importance) {
    case NotificationImportance::Low: return "low";
    case NotificationImportance::High: return "high";
    default: return "default";
    }
}

const char* ToText(PermissionStatus status) {
    switch (status) {
    case PermissionStatus::Allowed: return "allowed";
    case PermissionStatus::Denied: return "denied";
    default: return "pending";
    }
}

}  // namespace platform
