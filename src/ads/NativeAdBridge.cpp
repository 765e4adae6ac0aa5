/*
 * Links the controller and the native ad plug-in in both directions by text names. Create makes
 * the plug-in and connects it, Deliver routes its messages to controller methods, and the
 * remaining functions send named calls the other way. The compiler cannot check these names, so
 * odd spellings must stay as they are unless both sides change.
 */
#include "ads/NativeAdBridge.h"

#include <fmt/format.h>

#include "ads/AdsController.h"
#include "engine/Log.h"
#include "platform/ads/NativeAdPlugin.h"

std::shared_ptr<platform::NativeAdPlugin> NativeAdBridge::Create(AdsController& controller) {
    std::shared_ptr<platform::NativeAdPlugin> plugin = platform::NativeAdPlugin::Create();
    // A null plug-in is returned unconnected, so callers must test the result before using the
    // functions here that take a reference.
    if (plugin) Connect(*plugin, controller);
    return plugin;
}

void NativeAdBridge::Connect(platform::NativeAdPlugin& plugin, AdsController& controller) {
    engine::Ref<AdsController> target(&controller);
    plugin.SetMessageReceiver([target](const std::string& handler, const std::string& message) {
        // A message that arrives after the controller is destroyed is dropped silently.
        if (AdsController* live = target.Get()) Deliver(*live, handler, message);
    });
}

// The result says only whether the handler name was known, not whether the controller could use
// the message.
bool NativeAdBridge::Deliver(AdsController& controller, const std::string& handler, const std::string& message) {
    if (handler == "OnGetGAID") controller.OnGetGAID(message);
    else if (handler == "OnGetIDFV") controller.OnGetIDFV(message);
    else if (handler == "OnGetNativeAd") controller.OnGetNativeAd(message);
    else if (handler == "OnCompleLoadNativeAd") controller.OnCompleLoadNativeAd(message);
    else if (handler == "OnNativeAdRevenue") controller.OnNativeAdRevenue(message);
    else if (handler == "OnCollapseAdClose") controller.OnCollapseAdClose(message);
    else if (handler == "OnReceiveMessage") controller.OnReceiveMessage(message);
    else {
        engine::Log::Warning(fmt::format("[KOVA AdsController] no handler {} for a plug-in message", handler));
        return false;
    }
    return true;
}

void NativeAdBridge::SetGaid(platform::NativeAdPlugin& plugin) { plugin.Call("onSetGAID"); }

void NativeAdBridge::InitializePlugin(platform::NativeAdPlugin& plugin, const std::string& nativeUnitId, int screenHeight) {
    plugin.Call("initializePlugin", {nativeUnitId, screenHeight});
}

void NativeAdBridge::LoadNativeAd(platform::NativeAdPlugin& plugin) { plugin.Call("loadNativeAd"); }

void NativeAdBridge::ShowNativeAd(platform::NativeAdPlugin& plugin, int id, float screenX, float screenY,
                                  const std::string& layout) {
    // Arguments travel by position, so their order is part of the agreement with the plug-in.
    plugin.Call("showNativeAd", {id, screenX, screenY, layout});
}

void NativeAdBridge::ShowCollapseAd(platform::NativeAdPlugin& plugin, int id, bool bait) {
    plugin.Call("showCollapseAd", {id, bait});
}

void NativeAdBridge::RemoveUsedNativeAd(platform::NativeAdPlugin& plugin, int id) {
    plugin.Call("removeUsedNativeAd", {id});
}
