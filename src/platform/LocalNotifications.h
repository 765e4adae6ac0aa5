#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A group of notification channels, as the phone's settings list them.
struct NotificationChannelGroup {
    std::string id;
    std::string name;
};

enum class NotificationImportance { Low, Default, High };

// A channel the app's notifications are posted to.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    std::string group;
};

// One notification to show at a local time.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;       // icon names of the app: "icon_small"
    std::string largeIcon;
    std::int64_t fireTime = 0;   // unix seconds
    std::string channel;
};

enum class PermissionStatus { Pending, Allowed, Denied };

// The user's answer to the notification permission, arriving later.
class NotificationPermissionRequest {
public:
    virtual ~NotificationPermissionRequest() = default;
    // Checked once per frame by the caller while it is Pending.
    virtual PermissionStatus Status() = 0;
};

// The phone's local-notification service: channels, scheduling, cancelling, permission.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void RegisterChannelGroup(const NotificationChannelGroup& group) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Every notification of the app, scheduled or already shown.
    virtual void CancelAll() = 0;
    // Returns the notification's id.
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual std::shared_ptr<NotificationPermissionRequest> RequestPermission() = 0;

    // The service the game uses; the desktop one over the data directory when none was installed.
    static LocalNotifications& Installed();
    static void Install(std::shared_ptr<LocalNotifications> service);
};

const char* ToText(NotificationImportance importance);
const char* ToText(PermissionStatus status);

}  // namespace platform
