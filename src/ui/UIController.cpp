/*
 * Connects the interface to the round, the player data and the services. Awake installs the hooks
 * and stores the data manager, which Start and the gold methods use without a check, so it has to
 * run first. Start then opens the panels that the saved state calls for and fades out a pending
 * transition cover. Gold travels from AddGold through the coin flight of SpawnGold to the counter
 * roll in RollGold, with the caller's callback at the end.
 */
#include "ui/UIController.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InterfaceTweens.h"
#include "engine/ui/ScreenMetrics.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SmartPool.h"
#include "round/Vibration.h"
#include "services/NimboController.h"
#include "services/NoInternetCheck.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/LandingFeedback.h"
#include "ui/NotifiBtn.h"
#include "ui/TopbarPanel.h"
#include "ui/TutPanel.h"
#include "ui/Ultils.h"

using namespace engine;

// Gives 1 for screens wider than 9:16 and 0 otherwise: 1536 by 2048 is 0.75 and gives 1, while
// 1080 by 1920 is exactly 0.5625 and gives 0. A height of zero or less also gives 0, which avoids
// the division.
float UIController::MatchFor(float width, float height) {
    if (height <= 0) return 0;
    return width / height > 0.5625f ? 1.f : 0.f;
}

void UIController::Awake() {
    Singleton<UIController>::Awake();
    InstallLinks();
}

// The round and the data manager reach the interface through hooks that look the controller up
// when called, so a reloaded scene's controller takes over without re-registering anything.
void UIController::InstallLinks() {
    RoundLinks& links = RoundLinks::Current();
    links.showButton = [](GameObject& target) {
        // Without a controller the object is simply switched on, so the round works without the
        // interface too.
        if (Current()) return Ultils::ShowBtn(target.transform());
        target.SetActive(true);
    };
    links.hideButton = [](GameObject& target) {
        if (Current()) return Ultils::HideBtn(target.transform());
        target.SetActive(false);
    };
    links.showTransition = [](std::function<void()> done) {
        if (UIController* ui = Current()) return ui->ShowTransition(std::move(done));
        // The caller's next step depends on done, so it runs even when there is no controller to
        // handle the transition.
        if (done) done();
    };
    LandingFeedback::Install();
    links.updateAvatar = [] {
        if (UIController* ui = Current(); ui && ui->homeScreenPanel) ui->homeScreenPanel->UpdateAvatar();
    };
    DataManager& data = DataManager::Instance();
    dataManager_ = &data;
    data.refreshCollectionDot = [] {
        if (UIController* ui = Current()) ui->SetNotifiCollectionBtn();
    };
    data.refreshDailyDot = [] {
        if (UIController* ui = Current(); ui && ui->homeScreenPanel) ui->homeScreenPanel->SetNotifiDailyBtn();
    };
}

void UIController::Start() {
    DataManager& data = *dataManager_.Get();
    PlayerData& record = data.playerData;
    if (swapModeButton) swapModeButton->onClick.AddListener([this] { TogglePlayMode(); });
    ShowModeBanner(record.currentlyClassicMode);
    ApplyCanvasRule();
    if (homeScreenPanel) homeScreenPanel->Show();
    data.UpdateHighestScoreUnlockItem();
    data.UpdateTotalScoreUnlockItem();

    bool restricted = false;
    // A restrictedAge hook takes precedence over the remote setting; with neither of them the
    // player counts as not restricted.
    if (restrictedAge) {
        restricted = restrictedAge();
    } else if (auto* remote = World::Current().FindObjectOfType<NimboController>()) {
        restricted = remote->GetRemoteConfig<bool>("RestrictedAge", false);
    }
    // Once the Age key is stored the panel is not opened here again.
    if (!data.preferences().HasKey("Age") && restricted && agePanel) agePanel->Show();
    if (data.canShowSharePopup && sharePopup) {
        sharePopup->Show();
        // Cleared only when the popup was really shown; without a popup object the request stays
        // set.
        data.canShowSharePopup = false;
    }
    // Saves after the unlock updates above, so their changes to the data are included.
    data.Save();
    NoInternetCheck::Instance()->StartCheckInternet();

    if (tutorialOnFirstRun && tutPanel && record.playedGames == 0) tutPanel->Show();
    FadeInFromTransition();
}

// Applied every frame, so a rotated or resized screen gets the right match value without an event.
void UIController::Update() { ApplyCanvasRule(); }

void UIController::ApplyCanvasRule() {
    if (!canvasScaler) return;
    canvasScaler->matchWidthOrHeight =
        MatchFor(static_cast<float>(ui::ScreenMetrics::width()), static_cast<float>(ui::ScreenMetrics::height()));
}

void UIController::ShowModeBanner(bool classic) {
    Ultils::SetShown(classicBanner, classic);
    Ultils::SetShown(gravityBanner, !classic);
}

void UIController::TogglePlayMode() {
    PlayerData& record = dataManager_->playerData;
    bool classic = !record.currentlyClassicMode;
    GameController* controller = GameController::Instance();
    // The running round, the banners, the home panel, the saved record and the character each get
    // the new mode separately; one left out would keep the old mode.
    if (controller) controller->classicMode = classic;
    ShowModeBanner(classic);
    if (homeScreenPanel) homeScreenPanel->SetPlayModeAppearance(classic);
    // Written before the calls below, so that whatever they read from the record is already the
    // new mode.
    record.currentlyClassicMode = classic;
    if (controller && controller->character) controller->character->TogglePreBuffDisplay(classic);
    if (homeScreenPanel) homeScreenPanel->UpdateHighScoreText();
}

// Transition

void UIController::ShowTransition(std::function<void()> callback) {
    // Set before the callback, because that may bring up the next scene, where
    // FadeInFromTransition looks for the flag.
    transitionPending_ = true;
    if (callback) callback();
}

void UIController::HideTransition() { Ultils::SetShown(transitionScreen, false); }

// The cover comes up opaque where the previous scene asked for a transition and fades away.
void UIController::FadeInFromTransition() {
    bool pending = transitionPending_;
    // Cleared at once, so one request gives one fade, even when there is no cover to show.
    transitionPending_ = false;
    if (!transitionScreen) return;
    if (!pending) {
        HideTransition();
        return;
    }
    transitionScreen->SetActive(true);
    auto* group = transitionScreen->GetComponent<ui::CanvasGroup>();
    if (!group) group = transitionScreen->AddComponent<ui::CanvasGroup>();
    // The cover lets touches through while it fades, so the interface below can be used straight
    // away.
    group->blocksRaycasts = false;
    group->alpha = 1;
    // The fade can outlast the controller; the Ref lets the completion check for that instead of
    // using a dangling pointer.
    Ref<UIController> self(this);
    Tweens::Fade(*group, 0.f, 0.45f)->SetEase(Ease::InOutSine).SetUpdate(true).OnComplete([self] {
        if (UIController* ui = self.Get()) ui->HideTransition();
    });
}

void UIController::SetNotifiCollectionBtn() {
    NotifiBtn* button = homeScreenPanel ? homeScreenPanel->collectionBtn : nullptr;
    if (!button) return;
    for (const SaveDataItem& entry : dataManager_->playerData.collections) {
        button->SetNotifi(entry.status == SaveDataItem::ItemStatus::HasUnlocked ||
                          entry.status == SaveDataItem::ItemStatus::HasClaim);
    }
}

// Gold

void UIController::AddGold(Transform& start, int amount, std::function<void()> callback) {
    ui::Text* goldTxt = topbarPanel ? topbarPanel->goldTxt : nullptr;
    // With no counter to fly to, the gold is added and the callback runs immediately, without any
    // animation.
    if (!goldTxt) {
        DataManager& data = *dataManager_.Get();
        data.AddGold(amount);
        if (callback) callback();
        return;
    }
    Ref<UIController> self(this);
    Ref<ui::Text> text(goldTxt);
    SpawnGold(start, goldTxt->transform(), 1, 10, [self, text, amount, callback] {
        UIController* ui = self.Get();
        if (!ui) return;
        DataManager& data = *ui->dataManager_.Get();
        // The gold is added when the reporting coin lands, not when the flight starts. It must
        // come before the roll, which reads the new and the previous amount from the data manager.
        data.AddGold(amount);
        if (ui::Text* label = text.Get()) ui->PlayChangeGoldEffect(*label, callback);
        else if (callback) callback();
    });
}

void UIController::SpawnGold(Transform& start, Transform& destination, float duration, int count,
                             std::function<void()> callback) {
    SmartPool& pool = *SmartPool::Instance();
    Vec3 from = start.position();
    from.z = 0;
    Ref<GameObject> target(&destination.gameObject());
    for (int i = 0; i < count; ++i) {
        GameObject* coin = pool.Spawn(goldTemplate, &start.gameObject());
        if (!coin) continue;
        // The name marks coin 0, which alone runs the callback. Pooled coins can carry a name from
        // an earlier flight, so it is set each time.
        coin->name = std::to_string(i);
        coin->transform().SetPosition(from);
        int dx = Random::Range(-50, 50);
        int dy = Random::Range(-50, 50);
        float flight = Random::Range(duration - 0.5f, duration + 0.5f);
        Ref<GameObject> coinRef(coin);
        Vec3 burst = from + Vec3{static_cast<float>(dx), static_cast<float>(dy), 0};
        Tweens::Move(coin->transform(), burst, 0.5f)->OnComplete([coinRef, target, flight, callback] {
            GameObject* flying = coinRef.Get();
            if (!flying) return;
            // The destination is read after the burst, so a counter that moved meanwhile is still
            // hit. If it is gone, the coin stays where it is and still finishes, which returns it
            // to the pool.
            Vec3 to = target ? target->transform().position() : flying->transform().position();
            Tweens::Move(flying->transform(), to, flight)->OnComplete([coinRef, callback] {
                GameObject* landed = coinRef.Get();
                if (!landed) return;
                // Flight times are random, so coin 0 may land before or after the others.
                if (landed->name == "0" && callback) callback();
                Vibration::Vibrate(50);
                SmartPool::Instance()->Despawn(landed);
            });
        });
    }
}

void UIController::PlayChangeGoldEffect(ui::Text& text, std::function<void()> callback) {
    StartSequence(RollGold(Ref<ui::Text>(&text), std::move(callback)));
}

// Counts the label from the previous amount to the current one, up or down. The Ref is held by
// value because the sequence lives on after the caller returns; if the label disappears, the roll
// continues and the callback still runs.
Sequence UIController::RollGold(Ref<ui::Text> text, std::function<void()> callback) {
    DataManager& data = *dataManager_.Get();
    int target = data.Gold();
    int before = data.GoldBefore;
    auto shown = static_cast<float>(before);
    bool rising = before < target;
    // A frame of a paused game lasts no game time; the roll still has to end.
    float frame = Time::deltaTime() > 0 ? Time::deltaTime() : Time::unscaledDeltaTime() > 0 ? Time::unscaledDeltaTime() : 1.f / 60.f;
    // The step is fixed from the first frame and makes the roll last about half a second: from 100
    // to 150 at 60 frames per second it is about 1.67, so some 30 frames.
    float step = frame * static_cast<float>(std::abs(target - before)) * 2;
    auto goal = static_cast<float>(target);
    while (rising ? shown < goal : shown > goal) {
        // Clamping to the goal stops the last step from overshooting and lets the loop end.
        shown = rising ? std::min(shown + step, goal) : std::max(shown - step, goal);
        if (ui::Text* label = text.Get()) label->SetText(std::to_string(static_cast<int>(shown)));
        co_await Wait::NextFrame();
    }
    // Writes the exact integer, since a float cannot hold every whole number above 16777216. It
    // also sets the text when both amounts are equal and the loop never runs.
    if (ui::Text* label = text.Get()) label->SetText(std::to_string(target));
    if (callback) callback();
}
