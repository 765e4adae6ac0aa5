#pragma once
#include <memory>
#include <string>

namespace platform {
class NativeAdPlugin;
}
class AdsController;

// The ad controller's side of the native-ad plug-in: the calls by their method names, and the
// plug-in's messages routed to the controller's handlers of the same names.
class NativeAdBridge {
public:
    // The platform's plug-in with its messages routed to controller; null where there is none.
    static std::shared_ptr<platform::NativeAdPlugin> Create(AdsController& controller);
    static void Connect(platform::NativeAdPlugin& plugin, AdsController& controller);
    // One message to the handler named handler; false (and a log line) for an unknown name.
    static bool Deliver(AdsController& controller, const std::string& handler, const std::string& message);

    static void SetGaid(platform::NativeAdPlugin& plugin);
    static void InitializePlugin(platform::NativeAdPlugin& plugin, const std::string& nativeUnitId, int screenHeight);
    static void LoadNativeAd(platform::NativeAdPlugin& plugin);
    static void ShowNativeAd(platform::NativeAdPlugin& plugin, int id, float screenX, float screenY, const std::string& layout);
    static void ShowCollapseAd(platform::NativeAdPlugin& plugin, int id, bool bait);
    static void RemoveUsedNativeAd(platform::NativeAdPlugin& plugin, int id);
};
