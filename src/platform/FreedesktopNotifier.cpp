/*
 * Shows and closes desktop notifications through libnotify. Both operations first pass Available,
 * which looks for a session bus and then initialises the library on first need; the destructor
 * undoes that. Show returns the id the service gave, and Close takes such an id to withdraw the
 * notification later.
 */
#include "platform/FreedesktopNotifier.h"

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <libnotify/notify.h>

#include "engine/Log.h"

namespace platform {

namespace {

// An empty path stays empty, which Show turns into a null icon.
std::string FileUri(const std::string& path) { return path.empty() ? std::string() : "file://" + path; }

// Takes ownership of the error: the text is copied out before the error is freed, so the caller
// must not use it again.
std::string TakeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(std::string appName) : appName_(std::move(appName)) {}

FreedesktopNotifier::~FreedesktopNotifier() {
    if (initialised_) notify_uninit();
}

bool FreedesktopNotifier::SessionBusPresent() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    // Without the variable, the bus is looked for in the user's runtime folder; no other
    // fallback is tried, so no bus gets started on the user's behalf.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // The error_code overload reports an unreadable folder as false instead of throwing.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

bool FreedesktopNotifier::Initialise() {
    // A success is remembered and not repeated; a failure is tried again at the next call.
    if (!initialised_) initialised_ = notify_init(appName_.c_str());
    return initialised_;
}

// The bus check comes first, so libnotify is not initialised without a bus.
bool FreedesktopNotifier::Available() { return SessionBusPresent() && Initialise(); }

std::optional<std::uint32_t> FreedesktopNotifier::Show(const DesktopNotice& notice) {
    if (!Available()) return std::nullopt;
    std::string icon = FileUri(notice.iconPath);
    NotifyNotification* notification =
        notify_notification_new(notice.title.c_str(), notice.text.c_str(), icon.empty() ? nullptr : icon.c_str());
    notify_notification_set_app_name(notification, appName_.c_str());
    notify_notification_set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    if (!notice.imagePath.empty()) {
        // The new variant has a floating reference that the hint takes over, so it needs no
        // release here.
        notify_notification_set_hint(notification, "image-path", g_variant_new_string(notice.imagePath.c_str()));
    }
    GError* error = nullptr;
    std::optional<std::uint32_t> id;
    if (notify_notification_show(notification, &error)) {
        gint shownId = 0;
        // The service assigns the id while showing, so it can be read only after a successful
        // show.
        g_object_get(notification, "id", &shownId, nullptr);
        id = static_cast<std::uint32_t>(shownId);
    } else {
        engine::Log::Warning(fmt::format("reminders: the desktop notification service refused '{}': {}", notice.title,
                                         TakeMessage(error)));
    }
    // Releases only the local object; the notification stays on the desktop.
    g_object_unref(notification);
    return id;
}

void FreedesktopNotifier::Close(std::uint32_t id) {
    if (id == 0 || !Available()) return;
    // libnotify closes objects, not numbers, so an empty notification that is never shown carries
    // the id.
    NotifyNotification* notification = notify_notification_new("", nullptr, nullptr);
    g_object_set(notification, "id", static_cast<gint>(id), nullptr);
    GError* error = nullptr;
    // A notification the user already dismissed is no error worth a line.
    if (!notify_notification_close(notification, &error)) TakeMessage(error);
    g_object_unref(notification);
}

}  // namespace platform
