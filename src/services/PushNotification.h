#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "platform/LocalNotifications.h"

// Keeps a week of reminders scheduled: two a day, fourteen in all, rebuilt from "now" every time
// the game starts, goes to the background or quits.
class PushNotification : public engine::Component {
public:
    // Set in the scene: titles and bodies, paired by index.
    std::vector<std::string> weekdayTitle;
    std::vector<std::string> weekdayDescribe;
    std::vector<std::string> weekendTitle;
    std::vector<std::string> weekendDescribe;

    static constexpr int kSlots = 14;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void RegisterChannel();
    void RequestNotificationPermission();
    // Placeholder for the other phone platform.
    void RequestAuthorization() {}
    void SendNotification(const std::string& title, const std::string& text, const engine::DateTime& date);
    void SetupNotification();

    // The local date-times of the fourteen slots of a schedule built at now.
    static std::vector<engine::DateTime> SlotTimes(const engine::DateTime& now);

    bool permissionPending() const { return permission_ != nullptr; }

private:
    platform::LocalNotifications& Service() const;
    bool PoolsUsable() const;

    std::shared_ptr<platform::NotificationPermissionRequest> permission_;
};
