/*
 * Answers a native-ad plug-in's string calls with test ads that the game draws itself. Call picks
 * a handler by method name, and results go back as named messages through Send, queued with Later.
 * Loading puts an ad in ads_, and showing makes a card or the one collapsible ad that refers to it
 * by id. The host then drives Tick for input and timing and Paint for drawing. Initialize has to
 * come before a load finishes, or that load fails.
 */
#include "platform/ads/HouseNativeAdPlugin.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/storage/Preferences.h"
#include "platform/ads/HouseAdsHost.h"

namespace platform {

namespace {

template <class T>
const T* Argument(const std::vector<PluginArgument>& arguments, std::size_t index) {
    // A missing argument and one of the wrong type both give null, so handlers need one test for
    // either and can treat optional arguments the same way.
    return index < arguments.size() ? std::get_if<T>(&arguments[index]) : nullptr;
}

// Whole numbers may come as float and the other way round.
std::optional<float> Number(const std::vector<PluginArgument>& arguments, std::size_t index) {
    if (auto* value = Argument<float>(arguments, index)) return *value;
    if (auto* value = Argument<int>(arguments, index)) return static_cast<float>(*value);
    return std::nullopt;
}

struct Promo {
    const char* title;
    const char* body;
    const char* cta;
};
const Promo kPromos[] = {
    {"Tofu Hop Skins", "Dress your cat in a new coat.", "Open"},
    {"Daily Gift", "Come back tomorrow for a treat.", "Remind me"},
    {"Gravity Mode", "Blocks fall from the sky. Dare?", "Play"},
    {"Challenge Week", "Beat the crows, win gold.", "Join"},
};

}  // namespace

HouseNativeAdPlugin::HouseNativeAdPlugin(HouseAdsSettings houseSettings, engine::Preferences* preferences)
    : settings(std::move(houseSettings)), preferences_(preferences), random_(settings.seed + 1) {}

HouseNativeAdPlugin::~HouseNativeAdPlugin() {
    *alive_ = false;
    // The host lives on after the plug-in, and both callbacks hold a raw this, so they are removed
    // here.
    if (HouseAdsHost* host = host_.Get()) {
        host->tick = nullptr;
        host->paint = nullptr;
    }
}

HouseAdsHost& HouseNativeAdPlugin::Host() {
    bool fresh = !host_;
    // Order 9500 puts these ads between the network's banner at 9000 and the full-screen ad at
    // 10000.
    HouseAdsHost& host = HouseAdsHost::In(host_, "HouseNativeAdPlugin", 9500);
    if (fresh) {
        std::weak_ptr<bool> alive = alive_;
        host.tick = [this, alive] {
            if (alive.lock()) Tick();
        };
        host.paint = [this, alive](engine::Renderer& renderer) {
            if (alive.lock()) Paint(renderer);
        };
    }
    return host;
}

void HouseNativeAdPlugin::Later(float seconds, std::function<void()> work) {
    std::weak_ptr<bool> alive = alive_;
    Host().After(seconds, [alive, work = std::move(work)] {
        // Work whose plug-in has gone is silently dropped, so the lambdas passed to Later may use
        // this without a check of their own.
        if (auto token = alive.lock(); token && *token) work();
    });
}

bool HouseNativeAdPlugin::Chance(float probability) {
    if (probability <= 0) return false;
    if (probability >= 1) return true;
    return std::uniform_real_distribution<float>(0, 1)(random_) < probability;
}

engine::Preferences& HouseNativeAdPlugin::Store() {
    // A store passed to the constructor takes the place of the shared one, which keeps identifiers
    // out of the real preferences, for instance in a test.
    return preferences_ ? *preferences_ : engine::Preferences::Shared();
}

// Made once per device and kept: the same identifier at every start.
std::string HouseNativeAdPlugin::StableIdentifier(const char* key) {
    engine::Preferences& store = Store();
    std::string stored = store.GetString(key);
    if (!stored.empty()) return stored;
    std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string identifier;
    for (int i = 0; i < 32; ++i) {
        // Dashes go in before digits 8, 12, 16 and 20, giving groups of 8, 4, 4, 4 and 12, or 36
        // characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) identifier += '-';
        int digit = hex(device);
        if (i == 12) digit = 4;                 // version 4
        // Keeps the two low bits and forces the top two to binary 10, so the digit is 8, 9, a or
        // b. A drawn 13 has low bits 1 and becomes 9.
        if (i == 16) digit = 8 + (digit & 3);   // variant bits
        identifier += "0123456789abcdef"[digit];
    }
    store.SetString(key, identifier);
    store.Save();
    return identifier;
}

void HouseNativeAdPlugin::Call(const std::string& method, const std::vector<PluginArgument>& arguments) {
    if (method == "onSetGAID") return SetGaid();
    if (method == "initializePlugin") return Initialize(arguments);
    if (method == "loadNativeAd") return LoadNativeAd();
    if (method == "showNativeAd") return ShowNativeAd(arguments);
    if (method == "showCollapseAd") return ShowCollapseAd(arguments);
    if (method == "removeUsedNativeAd") return RemoveUsedNativeAd(arguments);
    // An unknown method is only logged. The caller gets no message back.
    engine::Log::Warning(fmt::format("[HouseNativeAds] unknown call {}", method));
}

void HouseNativeAdPlugin::SetGaid() {
    // The identifiers are read, or created and saved, during the call itself; only the two
    // messages wait for the next frame.
    std::string gaid = StableIdentifier(AdvertisingIdKey);
    std::string idfv = StableIdentifier(VendorIdKey);
    Later(0, [this, gaid, idfv] {
        Send("OnGetGAID", gaid);
        Send("OnGetIDFV", idfv);
    });
}

void HouseNativeAdPlugin::Initialize(const std::vector<PluginArgument>& arguments) {
    auto* unit = Argument<std::string>(arguments, 0);
    auto* height = Argument<int>(arguments, 1);
    // Bad arguments leave any earlier initialisation as it was. Success is silent: no message
    // confirms it.
    if (!unit || !height) {
        Later(0, [this] { Send("OnReceiveMessage", "initializePlugin needs a unit id and the screen height"); });
        return;
    }
    unit_ = *unit;
    screenHeight_ = *height;
    initialized_ = true;
}

void HouseNativeAdPlugin::LoadNativeAd() {
    Later(settings.loadLatency, [this] {
        // Tested when the latency is over, not when the load was asked for, so an Initialize that
        // arrives in between still counts.
        if (!initialized_ || Chance(settings.loadFailureRate) || !Chance(settings.fillRate)) {
            Send("OnCompleLoadNativeAd", "false");
            return;
        }
        // Picks the promo from the id about to be used, so they go round in order: id 4 gives
        // index 3, and id 5 gives 4 % 4 = 0, the first again. It must come before the increment in
        // the next statement.
        const Promo& promo = kPromos[(nextId_ - 1) % std::size(kPromos)];
        Ad ad{nextId_++, promo.title, "Tofu Hop House Ads", promo.body, promo.cta, 4.5};
        ads_[ad.id] = ad;
        nlohmann::ordered_json json = {{"id", ad.id},       {"title", ad.title}, {"advertiser", ad.advertiser},
                                       {"body", ad.body},   {"cta", ad.cta},     {"rating", ad.rating},
                                       {"icon", "house/icon"}, {"img", "house/image"}};
        // The ad's data goes out before the completion message, so a listener already has the ad
        // when it hears that the load succeeded.
        Send("OnGetNativeAd", json.dump());
        Send("OnCompleLoadNativeAd", "true");
    });
}

void HouseNativeAdPlugin::ShowNativeAd(const std::vector<PluginArgument>& arguments) {
    auto* id = Argument<int>(arguments, 0);
    auto x = Number(arguments, 1);
    auto y = Number(arguments, 2);
    auto* layout = Argument<std::string>(arguments, 3);
    if (!id || !x || !y) {
        Later(0, [this] { Send("OnReceiveMessage", "showNativeAd needs an ad id and a screen point"); });
        return;
    }
    if (!ads_.contains(*id)) {
        // Copied because id points into the caller's argument list, which may be gone when the
        // delayed message is built.
        int missing = *id;
        Later(0, [this, missing] { Send("OnReceiveMessage", fmt::format("showNativeAd: no ad {}", missing)); });
        return;
    }
    // Cards are keyed by ad id, so showing the same ad again moves its card instead of adding a
    // second one. Revenue is sent for each such call.
    cards_[*id] = Card{*id, *x, *y, layout ? *layout : "w25"};
    Host();
    SendRevenue(*id, "NATIVE");
}

void HouseNativeAdPlugin::ShowCollapseAd(const std::vector<PluginArgument>& arguments) {
    auto* id = Argument<int>(arguments, 0);
    auto* bait = Argument<bool>(arguments, 1);
    if (!id || !ads_.contains(*id)) {
        Later(0, [this] { Send("OnReceiveMessage", "showCollapseAd: no such ad"); });
        return;
    }
    // There is a single slot, so a new collapsible ad takes the place of the current one. A
    // missing bait argument counts as false.
    collapsible_ = Collapsible{*id, bait && *bait};
    Host();
    SendRevenue(*id, "NATIVE");
}

void HouseNativeAdPlugin::RemoveUsedNativeAd(const std::vector<PluginArgument>& arguments) {
    auto* id = Argument<int>(arguments, 0);
    if (!id) return;
    cards_.erase(*id);
    // While the collapsible ad is still up, Paint needs its title and button text, so the data is
    // kept and CloseCollapsible erases it later.
    if (!(collapsible_ && collapsible_->id == *id)) ads_.erase(*id);
}

void HouseNativeAdPlugin::SendRevenue(int id, const char* format) {
    nlohmann::ordered_json json = {
        {"adUnitId", unit_},         {"adFormat", format},
        {"networkName", settings.networkName}, {"networkPlacement", fmt::format("house-native-{}", id)},
        {"placement", ""},           {"creativeId", fmt::format("house-native-creative-{}", id)},
        {"revenue", settings.revenuePerImpression}, {"revenuePrecision", "exact"},
        {"waterfallInfo", ""},       {"latencyMillis", static_cast<long long>(settings.loadLatency * 1000)},
        {"dspName", settings.networkName}};
    // The message is put together now and only sent later, so it carries the unit and settings as
    // they were when the ad was shown.
    std::string message = json.dump();
    Later(0, [this, message] { Send("OnNativeAdRevenue", message); });
}

void HouseNativeAdPlugin::TapCollapseClose() {
    if (!collapsible_) return;
    // With bait on, closing takes two taps: the first only sets baitTaken, the second falls
    // through to the close. Without bait the first tap closes.
    if (collapsible_->bait && !collapsible_->baitTaken) {
        // The bait: the first tap near "close" lands on the ad; the real button appears after it.
        collapsible_->baitTaken = true;
        engine::Log::Info(fmt::format("[HouseNativeAds] collapsible ad {} opened by its bait", collapsible_->id));
        return;
    }
    CloseCollapsible();
}

void HouseNativeAdPlugin::CloseCollapsible() {
    if (!collapsible_) return;
    // The id is read from the collapsible ad, so this has to come before the reset.
    ads_.erase(collapsible_->id);
    collapsible_.reset();
    Later(0, [this] { Send("OnCollapseAdClose", ""); });
}

void HouseNativeAdPlugin::Tick() {
    if (!collapsible_) return;
    collapsible_->elapsed += engine::Time::unscaledDeltaTime();
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    engine::Vec2 press;
    // Passes the same bait condition as Paint, so the area that reacts is the button on screen.
    if (AdPainter::PressedAt(press) && CollapseCloseButton(collapsible_->bait && !collapsible_->baitTaken, width, height).Contains(press)) {
        TapCollapseClose();
        return;
    }
    // Closing by time goes straight to CloseCollapsible and needs no bait tap first.
    if (settings.autoClose && collapsible_->elapsed >= settings.autoCloseTime) CloseCollapsible();
}

PixelRect HouseNativeAdPlugin::CardRect(const Card& card, float screenWidth, float screenHeight) {
    // "wNN": a wide card NN percent of the screen width tall.
    float percent = 25;
    if (card.layout.size() > 1 && card.layout[0] == 'w') {
        try {
            // Limits the height to between 5 and 100 percent, so "w200" counts as 100. Text that
            // std::stof cannot read, such as "wide", throws and leaves the default of 25.
            percent = std::clamp(std::stof(card.layout.substr(1)), 5.f, 100.f);
        } catch (...) {
        }
    }
    float width = screenWidth * 0.8f;
    float height = screenWidth * percent / 100;
    // The card's point is its centre, measured from the bottom of the screen, so y is flipped. On
    // a 1000 by 2000 screen, "w25" at 500, 400 gives an 800 by 250 box at 100, 1475.
    return {card.x - width / 2, screenHeight - card.y - height / 2, width, height};
}

PixelRect HouseNativeAdPlugin::CollapsibleRect(float screenWidth, float screenHeight) {
    float height = screenHeight * 0.3f;
    return {0, screenHeight - height, screenWidth, height};
}

PixelRect HouseNativeAdPlugin::CollapseCloseButton(bool bait, float screenWidth, float screenHeight) {
    PixelRect ad = CollapsibleRect(screenWidth, screenHeight);
    // The bait button is smaller than the real one: 60 against 90 pixels at a width of 1000, with
    // 40 as the least for both. It sits 4 pixels above the ad's top edge, so on a 1000 by 2000
    // screen, where the ad starts at 1400, the real button is at 902, 1306.
    float size = std::max(40.f, screenWidth * (bait ? 0.06f : 0.09f));
    return {ad.x + ad.width - size - 8, ad.y - size - 4, size, size};
}

void HouseNativeAdPlugin::Paint(engine::Renderer& renderer) {
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    AdPainter painter(renderer);
    const engine::Color ink = engine::Color::Hex(0x1f2a36);
    const engine::Color paper = engine::Color::Hex(0xfdf6e3);
    const engine::Color warning = engine::Color::Hex(0xf2b134);
    float dot = std::max(2.f, width / 160);

    auto drawAd = [&](const PixelRect& box, int id) {
        painter.Fill(box, paper);
        painter.Frame(box, 2, warning);
        painter.Text("TEST AD", box.x + dot * 2, box.y + dot * 2, dot, warning);
        auto found = ads_.find(id);
        // A card can outlast its ad's data, for example when the same ad was also collapsible and
        // that one closed, so stock text fills in.
        std::string title = found != ads_.end() ? found->second.title : "HOUSE AD";
        std::string cta = found != ads_.end() ? found->second.cta : "OPEN";
        painter.TextCentered(title, {box.x, box.y, box.width, box.height * 0.7f}, dot * 1.2f, ink);
        PixelRect button{box.x + box.width * 0.3f, box.y + box.height * 0.68f, box.width * 0.4f, box.height * 0.24f};
        painter.Fill(button, warning);
        painter.TextCentered(cta, button, dot, ink);
    };
    for (auto& [id, card] : cards_) drawAd(CardRect(card, width, height), id);
    // Painted after the cards so that the collapsible ad and its button cover any card beneath
    // them.
    if (collapsible_) {
        drawAd(CollapsibleRect(width, height), collapsible_->id);
        PixelRect close = CollapseCloseButton(collapsible_->bait && !collapsible_->baitTaken, width, height);
        painter.Fill(close, paper);
        painter.Frame(close, 2, ink);
        painter.TextCentered("X", close, close.width / 12, ink);
    }
}

}  // namespace platform
