/*
 * Holds scheduled notifications, channels, permission and shown notices in memory and moves them
 * to and from one JSON file. Load clears the lists, parses the text, checks the version and fills
 * the fields through Read; Save turns the same fields back into JSON. The keys written by the
 * ToJson functions must match those that ReminderFrom and Read ask for. Load leaves the reminders
 * sorted by firing time, and ToJsonLines prints them in whatever order the list then has.
 */
#include "platform/ReminderSchedule.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/storage/Preferences.h"

namespace platform {

using Json = nlohmann::ordered_json;

namespace {

// Reverses ToText. An unknown word falls back to Default instead of making the file unusable.
NotificationImportance ImportanceFrom(const std::string& text) {
    if (text == "low") return NotificationImportance::Low;
    if (text == "high") return NotificationImportance::High;
    return NotificationImportance::Default;
}

// An unknown word counts as Pending, that is, as a question not yet answered.
PermissionStatus PermissionFrom(const std::string& text) {
    if (text == "allowed") return PermissionStatus::Allowed;
    if (text == "denied") return PermissionStatus::Denied;
    return PermissionStatus::Pending;
}

Json ToJson(const StoredReminder& reminder) {
    const LocalNotification& n = reminder.notification;
    return Json{{"id", reminder.id},         {"title", n.title},         {"text", n.text},
                {"smallIcon", n.smallIcon},  {"largeIcon", n.largeIcon}, {"fireTime", n.fireTime},
                {"channel", n.channel}};
}

// Fields read with at are required: a missing one throws, and Load then gives up the whole file,
// not just this reminder. Icons and channel may be absent and become empty.
StoredReminder ReminderFrom(const Json& json) {
    StoredReminder reminder;
    reminder.id = json.at("id").get<int>();
    LocalNotification& n = reminder.notification;
    n.title = json.at("title").get<std::string>();
    n.text = json.at("text").get<std::string>();
    n.smallIcon = json.value("smallIcon", "");
    n.largeIcon = json.value("largeIcon", "");
    n.fireTime = json.at("fireTime").get<std::int64_t>();
    n.channel = json.value("channel", "");
    return reminder;
}

Json ToJson(const ReminderSchedule& schedule) {
    // Starting from an array makes an empty list come out as [] instead of null.
    Json groups = Json::array();
    for (auto& group : schedule.groups) groups.push_back({{"id", group.id}, {"name", group.name}});
    Json channels = Json::array();
    for (auto& channel : schedule.channels) {
        channels.push_back({{"id", channel.id},
                            {"name", channel.name},
                            {"description", channel.description},
                            {"importance", ToText(channel.importance)},
                            {"group", channel.group}});
    }
    Json reminders = Json::array();
    for (auto& reminder : schedule.reminders) reminders.push_back(ToJson(reminder));
    Json shown = Json::array();
    for (auto& entry : schedule.shown) shown.push_back({{"busId", entry.busId}, {"shownAt", entry.shownAt}});
    return Json{{"version", ReminderSchedule::kVersion},
                {"permission", ToText(schedule.permission)},
                {"nextId", schedule.nextId},
                {"groups", groups},
                {"channels", channels},
                {"reminders", reminders},
                {"shown", shown}};
}

// Appends to the lists, so the schedule must be empty beforehand. An exception can leave it half
// filled; Load resets it in both cases.
void Read(const Json& json, ReminderSchedule& schedule) {
    for (auto& group : json.at("groups")) {
        schedule.groups.push_back({group.at("id").get<std::string>(), group.value("name", "")});
    }
    for (auto& channel : json.at("channels")) {
        schedule.channels.push_back({channel.at("id").get<std::string>(), channel.value("name", ""),
                                     channel.value("description", ""),
                                     ImportanceFrom(channel.value("importance", "default")),
                                     channel.value("group", "")});
    }
    for (auto& reminder : json.at("reminders")) schedule.reminders.push_back(ReminderFrom(reminder));
    // Optional, unlike the three lists above: a file without it loads with nothing shown.
    for (auto& entry : json.value("shown", Json::array())) {
        schedule.shown.push_back({entry.at("busId").get<std::uint32_t>(), entry.at("shownAt").get<std::int64_t>()});
    }
    schedule.permission = PermissionFrom(json.value("permission", "pending"));
    // The next id must lie above every stored one, or two reminders could share an id. With ids 3
    // and 7, a saved nextId of 5 becomes 8, while a saved 12 stays 12.
    int highest = 0;
    for (auto& reminder : schedule.reminders) highest = std::max(highest, reminder.id);
    schedule.nextId = std::max(json.value("nextId", 1), highest + 1);
}

}  // namespace

ReminderSchedule::ReminderSchedule(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path ReminderSchedule::DefaultFile() { return engine::Preferences::DataDirectory() / "reminders.json"; }

void ReminderSchedule::Reset() {
    groups.clear();
    channels.clear();
    reminders.clear();
    shown.clear();
    permission = PermissionStatus::Pending;
    nextId = 1;
}

bool ReminderSchedule::Load() {
    Reset();
    std::ifstream in(file_, std::ios::binary);
    if (!in) return true;  // nothing scheduled yet
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) {
        problem = "is empty";
    } else {
        try {
            Json json = Json::parse(text.str());
            int version = json.at("version").get<int>();
            // Tested before Read, because a later version may lay out its lists differently.
            if (version > kVersion) {
                problem = fmt::format("was written by a newer version of the game ({})", version);
            } else {
                Read(json, *this);
                // Reminders with equal firing times may change places, as std::sort is not stable.
                std::sort(reminders.begin(), reminders.end(), [](auto& a, auto& b) {
                    return a.notification.fireTime < b.notification.fireTime;
                });
                return true;
            }
        } catch (const Json::exception& error) {
            problem = fmt::format("is damaged ({})", error.what());
        }
    }
    // Drops whatever Read had added before it threw. The file itself stays on disk until the next
    // Save replaces it.
    Reset();
    engine::Log::Warning(fmt::format("reminders: {} {}; starting a fresh schedule", file_.string(), problem));
    return false;
}

bool ReminderSchedule::Failed(const std::string& why) {
    if (!failing_) engine::Log::Warning(fmt::format("reminders: {}; they are kept in memory only", why));
    failing_ = true;
    return false;
}

bool ReminderSchedule::Save() {
    std::error_code error;
    // The error is not looked at here: if the directory is missing, opening the temporary file
    // fails and is reported below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
    std::filesystem::path temporary = file_;
    // Appends to the whole name, giving reminders.json.tmp beside the target, so the rename stays
    // within one directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson(*this).dump(2) << '\n';
        // Flushing brings out write errors still hidden in the buffer; a failed open shows here
        // too. The enclosing block closes the stream before the rename.
        if (!out.flush()) return Failed(fmt::format("cannot write {}", temporary.string()));
    }
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        // The text is built first because remove reuses the same error variable.
        std::string why = fmt::format("cannot replace {}: {}", file_.string(), error.message());
        std::filesystem::remove(temporary, error);
        return Failed(why);
    }
    failing_ = false;
    return true;
}

std::string ReminderSchedule::ToJsonLines(const engine::Clock& clock) const {
    std::string lines;
    for (auto& reminder : reminders) {
        Json line = ToJson(reminder);
        // Added after the stored fields, and ordered_json keeps it last in the line.
        line["local"] = clock.ToLocal(reminder.notification.fireTime).ToString();
        lines += line.dump() + '\n';
    }
    return lines;
}

}  // namespace platform
