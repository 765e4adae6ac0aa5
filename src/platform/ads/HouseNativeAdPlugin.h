#pragma once
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/Ref.h"
#include "platform/ads/AdPainter.h"
#include "platform/ads/HouseAdsSettings.h"
#include "platform/ads/NativeAdPlugin.h"

namespace engine {
class Preferences;
class Renderer;
}

namespace platform {

class HouseAdsHost;

// Our stand-in for the native-ad plug-in: a stable advertising identifier kept in the
// preferences, house native ads as JSON records, cards drawn at a screen point, the collapsible
// ad at the bottom with its close button, and a revenue message for every impression.
class HouseNativeAdPlugin : public NativeAdPlugin {
public:
    // Preference keys of the identifiers.
    static constexpr const char* AdvertisingIdKey = "HouseAds.AdvertisingId";
    static constexpr const char* VendorIdKey = "HouseAds.VendorId";

    // preferences: where the identifiers live; null means the game's shared store.
    explicit HouseNativeAdPlugin(HouseAdsSettings settings = {}, engine::Preferences* preferences = nullptr);
    ~HouseNativeAdPlugin() override;

    HouseAdsSettings settings;

    void Call(const std::string& method, const std::vector<PluginArgument>& arguments = {}) override;

    struct Card {
        int id = 0;
        float x = 0;  // screen pixels, origin bottom-left: the card's centre
        float y = 0;
        std::string layout;
    };
    struct Collapsible {
        int id = 0;
        bool bait = false;
        bool baitTaken = false;  // the bait's first tap on "close" went to the ad instead
        float elapsed = 0;
    };

    const std::map<int, Card>& cards() const { return cards_; }
    const std::optional<Collapsible>& collapsible() const { return collapsible_; }
    int storedAds() const { return static_cast<int>(ads_.size()); }
    // Taps the collapsible ad's close button, as a player would.
    void TapCollapseClose();

    // Where a card and the collapsible ad sit, screen pixels from the top-left.
    static PixelRect CardRect(const Card& card, float screenWidth, float screenHeight);
    static PixelRect CollapsibleRect(float screenWidth, float screenHeight);
    static PixelRect CollapseCloseButton(bool bait, float screenWidth, float screenHeight);

private:
    struct Ad {
        int id = 0;
        std::string title;
        std::string advertiser;
        std::string body;
        std::string cta;
        double rating = 0;
    };

    HouseAdsHost& Host();
    void Later(float seconds, std::function<void()> work);
    bool Chance(float probability);
    engine::Preferences& Store();
    std::string StableIdentifier(const char* key);

    void SetGaid();
    void Initialize(const std::vector<PluginArgument>& arguments);
    void LoadNativeAd();
    void ShowNativeAd(const std::vector<PluginArgument>& arguments);
    void ShowCollapseAd(const std::vector<PluginArgument>& arguments);
    void RemoveUsedNativeAd(const std::vector<PluginArgument>& arguments);
    void SendRevenue(int id, const char* format);
    void Tick();
    void Paint(engine::Renderer& renderer);
    void CloseCollapsible();

    engine::Preferences* preferences_;
    std::string unit_;
    int screenHeight_ = 0;
    bool initialized_ = false;
    int nextId_ = 1;
    std::map<int, Ad> ads_;
    std::map<int, Card> cards_;
    std::optional<Collapsible> collapsible_;
    std::mt19937 random_;
    engine::Ref<HouseAdsHost> host_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
