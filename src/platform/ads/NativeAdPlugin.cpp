/*
 * Chooses the plug-in that NativeAdPlugin::Create hands out: the installed factory's when there is
 * one, otherwise a house plug-in built from the shared settings.
 */
#include "platform/ads/NativeAdPlugin.h"

#include "platform/Settings.h"
#include "platform/ads/HouseNativeAdPlugin.h"

namespace platform {

namespace {
NativeAdPlugin::Factory& InstalledFactory() {
    static NativeAdPlugin::Factory factory;
    return factory;
}
}  // namespace

std::shared_ptr<NativeAdPlugin> NativeAdPlugin::Create() {
    if (auto& factory = InstalledFactory()) return factory();
    return std::make_shared<HouseNativeAdPlugin>(HouseAdsSettings::From(Settings::Shared()));
}

// Installing an empty factory brings the house plug-in back.
void NativeAdPlugin::InstallFactory(Factory factory) { InstalledFactory() = std::move(factory); }

}  // namespace platform
