/*
 * Draws a window of the controller's state in an immediate-mode pass and turns clicks into calls
 * on the controller or its mediation service. Request queues a pass, Build runs in it, takes its
 * text from Lines and its widgets from Controls, and hands a clicked button's label to Press.
 * Values are read from the controller again on each draw; the pending flag shared with the caller
 * is what links one frame's request to the next.
 */
#include "ads/AdsDebugOverlay.h"

#include <algorithm>

#include <fmt/format.h>
#include <imgui.h>

#include "ads/AdsController.h"
#include "engine/Time.h"
#include "engine/ui/ImGuiOverlay.h"
#include "platform/ads/AdMediationService.h"

namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

// The bold tags stay in these strings, and Build strips them when drawing. An empty result also
// tells Build to draw no window at all.
std::vector<std::string> AdsDebugOverlay::Lines(const AdsController& ads) {
    if (!ads.IsTestDevice()) return {};
    std::vector<std::string> lines = {
        fmt::format("<b>App Open Attempt:</b> {0}", ads.appOpenAttempt),
        fmt::format("<b>Interstitial Attempt:</b> {0}", ads.interstitialAttempt),
        fmt::format("<b>Rewarded Attempt:</b> {0}", ads.rewardedAttempt),
        fmt::format("<b>Native Attempt:</b> {0}", ads.nativeAttempt),
        fmt::format("<b>Is Loading App Open:</b> {0}", Flag(ads.isLoadingAppOpen)),
        fmt::format("<b>Is Loading Interstitial:</b> {0}", Flag(ads.isLoadingInterstitial)),
        fmt::format("<b>Is Loading Rewarded:</b> {0}", Flag(ads.isLoadingRewarded)),
        fmt::format("<b>Is Loading Native:</b> {0}", Flag(ads.isLoadingNative)),
        fmt::format("<b>Is Claim Rewarded:</b> {0}", Flag(ads.isClaimRewarded)),
        fmt::format("<b>Native Count:</b> {0}", ads.nativeAdDatas.size()),
        fmt::format("<b>Time Show App Open:</b> {0}", ads.timeShowAppOpen),
        fmt::format("<b>Time Show Interstitial:</b> {0}", ads.timeShowInterstitial),
        fmt::format("<b>Time Show Collapse:</b> {0}", ads.timeShowCollapse),
        fmt::format("<b>Time:</b> {0}", engine::Time::time()),
    };
    // Absent until initialisation, then always the last line; the configuration is read and turned
    // into JSON again on each call.
    if (ads.isInitialized) lines.push_back("<b>Ad Config Param:</b>" + ads.AdConfigParam().ToJson());
    return lines;
}

std::vector<AdsDebugOverlay::Control> AdsDebugOverlay::Controls(const AdsController& ads) {
    if (!ads.IsTestDevice()) return {};
    std::vector<Control> controls = {
        {Control::Kind::Button, "Kova Mediation Debugger", ButtonHeight},
        {Control::Kind::Button, "Kova Creative Debugger", ButtonHeight},
        {Control::Kind::Button, "Show Collapse Ad", ButtonHeight},
    };
    // The toggle and the manual start are offered only until initialisation, so they vanish from
    // the next pass after it.
    if (!ads.isInitialized) {
        controls.push_back({Control::Kind::Toggle, "Enable Test Ad", ButtonHeight});
        controls.push_back({Control::Kind::Button, "Kova Initialize SDK", InitializeButtonHeight});
    }
    return controls;
}

// Labels are matched by their exact text, so a label changed in Controls must change here too; an
// unknown one does nothing. Build sets the toggle's value itself and sends only buttons here.
void AdsDebugOverlay::Press(AdsController& ads, const std::string& label) {
    if (label == "Kova Mediation Debugger") {
        platform::AdMediationService& service =
            ads.mediationService ? *ads.mediationService : platform::AdMediationService::Installed();
        service.ShowMediationDebugger();
    } else if (label == "Kova Creative Debugger") {
        platform::AdMediationService& service =
            ads.mediationService ? *ads.mediationService : platform::AdMediationService::Installed();
        service.ShowCreativeDebugger();
    } else if (label == "Show Collapse Ad") {
        ads.ShowCollapse();
    } else if (label == "Enable Test Ad") {
        ads.enableTestAd = !ads.enableTestAd;
    } else if (label == "Kova Initialize SDK") {
        ads.InitializeSdkManually();
    }
}

// One pass that skips just these two tags and copies everything else: "<b>Time:</b> 3" becomes
// "Time: 3". Near the end of the text compare looks at the shorter tail, which simply does not
// match.
std::string AdsDebugOverlay::PlainText(const std::string& label) {
    std::string plain;
    for (std::size_t i = 0; i < label.size();) {
        if (label.compare(i, 3, "<b>") == 0) {
            i += 3;
        } else if (label.compare(i, 4, "</b>") == 0) {
            i += 4;
        } else {
            plain += label[i++];
        }
    }
    return plain;
}

void AdsDebugOverlay::Request(engine::Ref<AdsController> controller, std::shared_ptr<bool> pending) {
    // At most one request is outstanding. The flag takes RequestPass's result, so a false leaves
    // the next call free to ask again.
    if (*pending) return;
    *pending = engine::ui::ImGuiOverlay::RequestPass([controller, pending] {
        *pending = false;
        // The controller may be destroyed between the request and the pass; the flag is cleared
        // all the same and nothing is drawn.
        if (AdsController* live = controller.Get()) Build(*live);
    });
}

void AdsDebugOverlay::Build(AdsController& ads) {
    std::vector<std::string> lines = Lines(ads);
    // Leaves before any style is pushed or window begun, so there is nothing to balance.
    if (lines.empty()) return;
    // A screen narrower than the area keeps the buttons on it.
    ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(X, Y));
    // On an 800 by 600 display this gives 780 by 580, leaving the same margin on both sides; a
    // large display gets the full 1000 by 700.
    ImGui::SetNextWindowSize(ImVec2(std::min(Width, display.x - 2 * X), std::min(Height, display.y - 2 * Y)));
    // White text needs a dim backing over the game's pastel screens.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.12f, 0.1f, 0.16f, 0.72f));
    ImGui::Begin("Ads", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
    // The scale belongs to the current window, so it is set after Begin. A font loaded at 34 is
    // scaled by 0.5 to reach 17.
    ImGui::SetWindowFontScale(FontSize / ImGui::GetFont()->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    // ImGui has no bold: the labels are drawn without their tags.
    for (const std::string& line : lines) ImGui::TextUnformatted(PlainText(line).c_str());
    // The list is built once before the loop, so a press that initialises the controller does not
    // alter it while it is being walked.
    for (const Control& control : Controls(ads)) {
        if (control.kind == Control::Kind::Toggle) {
            bool value = ads.enableTestAd;
            // A checkbox is as tall as its text plus twice the vertical padding: with text at 17
            // and a height of 40 the padding is 11.5.
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, (control.height - ImGui::GetFontSize()) / 2));
            if (ImGui::Checkbox(control.label.c_str(), &value)) ads.enableTestAd = value;
            ImGui::PopStyleVar();
        } else if (ImGui::Button(control.label.c_str(), ImVec2(-1, control.height))) {
            Press(ads, control.label);
        }
    }
    // Undone in reverse order: the text colour inside the window, the background after End.
    ImGui::PopStyleColor();
    ImGui::End();
    ImGui::PopStyleColor();
}
