#pragma once
#include "platform/NotificationPresenter.h"

namespace platform {

// Notifications through the freedesktop notification service on the session bus (libnotify).
// With no session bus, Available() is false and nothing is sent.
class FreedesktopNotifier : public NotificationPresenter {
public:
    explicit FreedesktopNotifier(std::string appName = "Tofu Hop");
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    bool Available() override;
    std::optional<std::uint32_t> Show(const DesktopNotice& notice) override;
    void Close(std::uint32_t id) override;

    // True when the environment names a session bus or the user's runtime folder holds one.
    static bool SessionBusPresent();

private:
    bool Initialise();

    std::string appName_;
    bool initialised_ = false;
};

}  // namespace platform
