#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/LocalNotifications.h"

namespace engine {
class Clock;
}

namespace platform {

// A notification waiting for its time.
struct StoredReminder {
    int id = 0;
    LocalNotification notification;
};

// A notification on the desktop right now, by its id on the notification service.
struct ShownReminder {
    std::uint32_t busId = 0;
    std::int64_t shownAt = 0;  // unix seconds
};

// The reminders of the desktop stand-in, kept in one JSON file of the data directory so that they
// outlive the game. A damaged, empty or newer file is replaced by a fresh schedule, with a log line.
class ReminderSchedule {
public:
    static constexpr int kVersion = 1;

    explicit ReminderSchedule(std::filesystem::path file);

    // Reads the file; a missing file is a fresh schedule. False when the file was unusable.
    bool Load();
    // Writes through a temporary file and a rename, so a crash leaves the old or the new schedule.
    // A failure is logged once until a save succeeds again.
    bool Save();

    // One JSON object per reminder, in firing order, times also as local date-times.
    std::string ToJsonLines(const engine::Clock& clock) const;

    const std::filesystem::path& file() const { return file_; }

    std::vector<NotificationChannelGroup> groups;
    std::vector<NotificationChannel> channels;
    std::vector<StoredReminder> reminders;
    std::vector<ShownReminder> shown;
    PermissionStatus permission = PermissionStatus::Pending;
    int nextId = 1;

    // "reminders.json" in the game's data directory.
    static std::filesystem::path DefaultFile();

private:
    void Reset();
    bool Failed(const std::string& why);

    std::filesystem::path file_;
    bool failing_ = false;
};

}  // namespace platform
