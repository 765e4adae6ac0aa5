#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMetrics.h"
#include "engine/ui/Text.h"
#include "platform/AnalyticsService.h"
#include "platform/LinkOpener.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ShareSheet.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/RoundLinks.h"
#include "shell/ShellFixture.h"

// Interstitials that answer as the test says, at once or when the test lets them.
class PopupAds : public AdsGate {
public:
    int interstitials = 0;
    int clears = 0;
    // When false, the answer is kept in waiting until the test calls it, which lets a test look at
    // the popup while the ad is still up.
    bool answerAtOnce = true;
    // Holds one answer: a second request made before the first is answered replaces it.
    Answer waiting;

    void ClearAdsTime() override { ++clears; }
    void ShowInterstitial(Answer answer) override {
        // Counted before the answer is given, so code run by the answer already sees the new
        // number.
        ++interstitials;
        // The answer runs inside this call, so the caller's follow-up is done before
        // ShowInterstitial() returns.
        if (answerAtOnce) answer(false);
        else waiting = std::move(answer);
    }
};

class RecordingLinks : public platform::LinkOpener {
public:
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return false;  // as on a machine where nothing takes the link
    }
};

class RecordingShareSheet : public platform::ShareSheet {
public:
    std::vector<platform::ShareRequest> requests;
    // A test can change this before sharing to play a different outcome.
    platform::ShareResult answer = platform::ShareResult::Shared;
    void Share(const platform::ShareRequest& request, Callback done) override {
        requests.push_back(request);
        // Reports back before Share() returns. The target's name goes along with a Shared result;
        // other results carry an empty one.
        done(answer, answer == platform::ShareResult::Shared ? "test app" : "");
    }
};

// The shell's data folder and recorded sounds, one plain canvas instead of the whole interface,
// and ads, links, shares and analytics that the test sees.
class PopupFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Comes after the shell's SetUp(), so that this gate is the one in force while the test
        // runs.
        AdsGate::Set(&popupAds);
        platform::LinkOpener::Install(links);
        platform::ShareSheet::Install(shares);
        platform::AnalyticsService::Install(analytics);

        auto& root = engine::ui::RectTransform::Create("Canvas", nullptr);
        root.gameObject().AddComponent<engine::ui::Canvas>();
        root.gameObject().AddComponent<engine::ui::CanvasScaler>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        canvas = &root.gameObject();
    }

    void TearDown() override {
        // The services are global and hold a shared pointer, so without this the recorders would
        // live on and the next test would reach them.
        platform::AnalyticsService::Install(nullptr);
        platform::ShareSheet::Install(nullptr);
        platform::LinkOpener::Install(nullptr);
        ShellFixture::TearDown();
    }

    // Without a size the object is 200 by 100. The reference returned belongs to the engine's
    // object tree, not to the caller.
    engine::GameObject& Child(const std::string& name, engine::GameObject& parent, engine::Vec2 size = {200, 100}) {
        auto& rect = engine::ui::RectTransform::Create(name, &parent);
        rect.SetSizeDelta(size);
        return rect.gameObject();
    }
    engine::ui::Button* AButton(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& object = Child(name, parent);
        object.AddComponent<engine::ui::Image>();
        return object.AddComponent<engine::ui::Button>();
    }
    engine::ui::Text* AText(const std::string& name, engine::GameObject& parent) {
        return Child(name, parent).AddComponent<engine::ui::Text>();
    }
    // Counts over all the sounds recorded so far. Each comparison adds 0 or 1, and nothing here
    // clears the list, so presses made earlier in a test are included.
    int Taps() const {
        int count = 0;
        for (auto& clip : sounds) count += clip == "10_ButtonTap";
        return count;
    }

    engine::GameObject* canvas = nullptr;
    PopupAds popupAds;
    std::shared_ptr<RecordingLinks> links = std::make_shared<RecordingLinks>();
    std::shared_ptr<RecordingShareSheet> shares = std::make_shared<RecordingShareSheet>();
    std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
};
