#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What a desktop notification shows.
struct DesktopNotice {
    std::string title;
    std::string text;
    std::string iconPath;   // small icon file; empty: none
    std::string imagePath;  // large picture file; empty: none
};

// Puts notifications on the user's desktop.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // False when there is nowhere to show them (no session bus).
    virtual bool Available() = 0;
    // The notification's id on the desktop, or nothing when it could not be shown (with a log line).
    virtual std::optional<std::uint32_t> Show(const DesktopNotice& notice) = 0;
    // Takes a shown notification off the desktop, if it is still there.
    virtual void Close(std::uint32_t id) = 0;
};

}  // namespace platform
