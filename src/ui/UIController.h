#pragma once
#include <functional>

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "round/Singleton.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class CanvasScaler;
class Text;
}  // namespace ui
}  // namespace engine
class BasePanel;
class DataManager;
class FailPopup;
class HomeScreenPanel;
class RewardPanel;
class TopbarPanel;
class TutPanel;
class UnlockItemPopup;

// The interface of the gameplay scene: every panel, the start-up, the play-mode switch, the screen
// transition, the collection dot and the gold effects.
class UIController : public Singleton<UIController> {
public:
    // Scene. Screens that later builds add are typed by their common base until then.
    engine::ui::CanvasScaler* canvasScaler = nullptr;
    TopbarPanel* topbarPanel = nullptr;
    HomeScreenPanel* homeScreenPanel = nullptr;
    RewardPanel* rewardPanel = nullptr;
    BasePanel* storePanel = nullptr;
    BasePanel* winPanel = nullptr;
    BasePanel* skinPanel = nullptr;
    TutPanel* tutPanel = nullptr;
    BasePanel* eventPanel = nullptr;
    BasePanel* rankingPanel = nullptr;
    BasePanel* challengePanel = nullptr;
    BasePanel* agePanel = nullptr;
    FailPopup* failPopup = nullptr;
    BasePanel* dailyRewardPopup = nullptr;
    UnlockItemPopup* unlockItemPopup = nullptr;
    BasePanel* startUnlockDailyPopup = nullptr;
    BasePanel* settingPopup = nullptr;
    BasePanel* rateUsPopup = nullptr;
    BasePanel* profilePopup = nullptr;
    BasePanel* sharePopup = nullptr;
    engine::Prefab goldTemplate;
    engine::GameObject* classicBanner = nullptr;
    engine::GameObject* gravityBanner = nullptr;
    engine::ui::Button* swapModeButton = nullptr;
    engine::GameObject* startIcon = nullptr;
    engine::GameObject* warningAd = nullptr;
    engine::GameObject* transitionScreen = nullptr;

    // Scene: the remote "RestrictedAge" switch; unset reads the remote configuration (default false).
    std::function<bool()> restrictedAge;
    // Scene: shows the first-run tutorial over the home screen while no run has been played.
    bool tutorialOnFirstRun = true;

    // The registered controller of the loaded scene, or null (never creates one).
    static UIController* Current() { return _instance.Get(); }

    void Awake() override;
    void Start() override;
    // A desktop window can change shape at any time: the canvas rule follows it.
    void Update() override;

    void TogglePlayMode();
    // Calls back at once; the next scene's interface fades in from the transition cover.
    void ShowTransition(std::function<void()> callback);
    void HideTransition();
    void SetNotifiCollectionBtn();

    // Flies 10 coins from start to the top bar's gold counter; on the first landing adds amount to
    // the gold and rolls the counter, then calls back when the roll has ended.
    void AddGold(engine::Transform& start, int amount, std::function<void()> callback = nullptr);
    // Pooled coins burst around start, then fly to destination; callback when coin "0" lands.
    void SpawnGold(engine::Transform& start, engine::Transform& destination, float duration, int count,
                   std::function<void()> callback = nullptr);
    // Rolls text from GoldBefore to the current gold in about half a second; callback at the end.
    void PlayChangeGoldEffect(engine::ui::Text& text, std::function<void()> callback = nullptr);

    // The canvas scaler's match for a screen: height (1) when wider than 9:16, else width (0).
    static float MatchFor(float width, float height);

private:
    void ApplyCanvasRule();
    void ShowModeBanner(bool classic);
    void InstallLinks();
    void FadeInFromTransition();
    engine::Sequence RollGold(engine::Ref<engine::ui::Text> text, std::function<void()> callback);

    engine::Ref<DataManager> dataManager_;
    inline static bool transitionPending_ = false;
};
