/*
 * Runs one full-screen test ad from its first frame to its close. Update adds unscaled frame time
 * to elapsed_, and that one clock decides when the reward falls due, when the close button works
 * and when the ad closes by itself. DrawOverlay only reads this state and draws the card,
 * countdown and button to match. Whoever creates the screen fills def and the callbacks before the
 * first Update.
 */
#include "platform/ads/HouseAdScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Screen.h"

namespace platform {

namespace {
const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "APP OPEN";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Interstitial: return "INTERSTITIAL";
        default: return "AD";
    }
}
// Rounds up so the countdown shows 1 until the time is really over: until 3 and elapsed 2.1 leave
// 0.9, shown as 1. Past the end it stays at 0.
int SecondsLeft(float until, float elapsed) { return static_cast<int>(std::ceil(std::max(0.f, until - elapsed))); }
}  // namespace

bool HouseAdScreen::TryClose() {
    if (closed_ || !closable()) return false;
    Close();
    return true;
}

void HouseAdScreen::Close() {
    // Set before the callback, so a handler that calls TryClose again gets false and onClosed runs
    // once.
    closed_ = true;
    engine::Destroy(&gameObject());
    if (onClosed) onClosed();
}

float HouseAdScreen::AutoCloseAfter() const {
    // A reward time overrides both close times. Otherwise an app-open ad with closeTime 0 and
    // autoCloseTime 3 stays for 3 seconds, while an interstitial goes as soon as its button would
    // appear.
    if (def.rewardTime >= 0) return def.rewardTime;
    if (def.format == AdFormat::Interstitial) return def.closeTime;
    return std::max(def.closeTime, def.autoCloseTime);
}

void HouseAdScreen::OnEnable() { engine::World::Current().HoldGame(); }

void HouseAdScreen::OnDisable() { engine::World::Current().ReleaseGame(); }

void HouseAdScreen::Update() {
    if (closed_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    // Comes before both ways of closing, so a frame that reaches the reward time and also closes
    // the ad still calls onReward first, then onClosed.
    if (def.rewardTime >= 0 && !rewardGranted_ && elapsed_ >= def.rewardTime) {
        rewardGranted_ = true;
        if (onReward) onReward();
    }
    engine::Vec2 press;
    if (closable() && AdPainter::PressedAt(press) &&
        CloseButton(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())).Contains(press)) {
        Close();
        return;
    }
    if (def.autoClose && elapsed_ >= AutoCloseAfter()) Close();
}

PixelRect HouseAdScreen::CloseButton(float screenWidth, float screenHeight) {
    // A tenth of the width, but at least 48 pixels, which takes over below a width of 480. At 1080
    // by 1920 the button is 108 wide with its corner at 928.8, 76.8. Update and DrawOverlay share
    // this rectangle, so the tap area matches the drawing.
    float size = std::max(48.f, screenWidth * 0.1f);
    return {screenWidth - size - screenWidth * 0.04f, screenHeight * 0.04f, size, size};
}

void HouseAdScreen::DrawOverlay(engine::Renderer& renderer) {
    if (closed_) return;
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    AdPainter painter(renderer);
    const engine::Color ink = engine::Color::Hex(0x1f2a36);
    const engine::Color warning = engine::Color::Hex(0xf2b134);
    float dot = std::max(2.f, width / 120);

    painter.Fill({0, 0, width, height}, engine::Color::Hex(0x10161d, 0.92f));
    PixelRect card{width * 0.08f, height * 0.16f, width * 0.84f, height * 0.62f};
    painter.Fill(card, engine::Color::Hex(0xfdf6e3));
    painter.Frame(card, dot, warning);

    // The marking comes first: nobody may take this for a real advertisement.
    PixelRect stripe{card.x, card.y, card.width, dot * 14};
    painter.Fill(stripe, warning);
    painter.TextCentered("TEST AD", stripe, dot * 1.4f, ink);

    PixelRect title{card.x, card.y + card.height * 0.2f, card.width, dot * 12};
    painter.TextCentered(Title(def.format), title, dot * 1.2f, ink);
    PixelRect network{card.x, title.y + title.height + dot * 4, card.width, dot * 9};
    painter.TextCentered("HOUSE ADS", network, dot * 0.8f, engine::Color::Hex(0x6b7b8c));

    std::string status;
    // Tested before closable(), because a rewarded ad can have a closeTime of 0 and would
    // otherwise show the tap hint instead of its countdown.
    if (def.rewardTime >= 0) {
        status = rewardGranted_ ? "REWARD EARNED" : fmt::format("REWARD IN {}", SecondsLeft(def.rewardTime, elapsed_));
    } else if (!closable()) {
        status = fmt::format("CLOSE IN {}", SecondsLeft(def.closeTime, elapsed_));
    } else {
        status = "TAP X TO CLOSE";
    }
    PixelRect statusBox{card.x, card.y + card.height * 0.68f, card.width, dot * 10};
    painter.TextCentered(status, statusBox, dot, ink);

    if (def.rewardTime >= 0) {
        // Watch progress.
        float progress = def.rewardTime > 0 ? std::min(1.f, elapsed_ / def.rewardTime) : 1.f;
        PixelRect bar{card.x + card.width * 0.1f, statusBox.y + statusBox.height + dot * 4, card.width * 0.8f, dot * 3};
        painter.Fill(bar, engine::Color::Hex(0xd8d2c2));
        painter.Fill({bar.x, bar.y, bar.width * progress, bar.height}, engine::Color::Hex(0x4caf50));
    }

    if (closable()) {
        PixelRect button = CloseButton(width, height);
        painter.Fill(button, engine::Color::Hex(0xfdf6e3));
        painter.Frame(button, dot * 0.5f, ink);
        painter.TextCentered("X", button, button.width / 12, ink);
    }
}

}  // namespace platform
