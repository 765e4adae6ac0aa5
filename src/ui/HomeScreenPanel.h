#pragma once
#include <memory>
#include <string>

#include "engine/Sequence.h"
#include "engine/ui/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class DataManager;
class NotifiBtn;

// The main menu over the idle tower: start, the pre-run boosts, the best score, the avatar, the
// season's decor and music, the login-day count, and the doors to every other screen.
class HomeScreenPanel : public BasePanel {
public:
    using WorldSprite = std::shared_ptr<const engine::Sprite>;

    // Scene.
    NotifiBtn* dailyRewardBtn = nullptr;
    NotifiBtn* collectionBtn = nullptr;
    NotifiBtn* shopBtn = nullptr;
    NotifiBtn* eventBtn = nullptr;
    engine::ui::Button* startBtn = nullptr;
    engine::ui::Button* settingBtn = nullptr;
    engine::ui::Button* challengeButton = nullptr;
    engine::ui::Button* profileBtn = nullptr;
    engine::ui::Button* shareBtn = nullptr;
    engine::ui::Button* rankingBtn = nullptr;
    engine::ui::Button* preShieldButton = nullptr;
    engine::ui::Button* preRocketButton = nullptr;
    engine::GameObject* preShieldAdsIcon = nullptr;
    engine::GameObject* preRocketAdsIcon = nullptr;
    engine::ui::Text* cdEventTxt = nullptr;
    engine::ui::Text* highScoreTxt = nullptr;
    engine::ui::SpritePtr classicStart;
    engine::ui::SpritePtr gravityStart;
    engine::ui::SpritePtr halloweenEventButton;
    engine::ui::SpritePtr christmasEventButton;
    engine::SpriteRenderer* BG = nullptr;
    engine::SpriteRenderer* table = nullptr;
    engine::SpriteRenderer* plate = nullptr;
    engine::SpriteRenderer* towel = nullptr;
    WorldSprite defaultBG, halloweenBG, christmasBG;
    WorldSprite defaultTable, halloweenTable, christmasTable;
    WorldSprite normalPlate, halloweenPlate, christmasPlate;
    WorldSprite normalTowel, halloweenTowel, christmasTowel;
    engine::ui::Image* avatar = nullptr;
    engine::GameObject* comingSoonNotice = nullptr;  // shown for a moment by doors to screens not built yet

    DataManager* dataManager = nullptr;  // taken when created
    bool halloween = false;
    bool christmas = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Show() override;

    void OnBtnStartClicked();
    void OnBtnSettingClicked();
    void OnBtnChallengeClicked();
    void OnBtnShopClicked();
    void OnBtnCollectionClicked();
    void OnBtnDailyRewardClicked();
    void OnBtnEventClicked();
    void OnBtnProfileClicked();
    void OnBtnShareClicked();
    void OnBtnRankingClicked();
    void GetPreShield();
    void GetPreRocket();

    void SetPlayModeAppearance(bool temp);
    void UpdateHighScoreText();
    void UpdateAvatar();
    void SetNotifiDailyBtn();
    void SetNotifiEventBtn(bool isNotifi);
    void CheckNotifiEventBtn();
    void SetDataEvent();

    // The short notice of a door to a screen that is not in the game yet.
    void ShowComingSoonNotice(const std::string& screen);

    // The text the event countdown shows at unix time now; empty outside both seasons.
    std::string EventCountdownText(std::int64_t now) const;

private:
    engine::Sequence StartUp();
    engine::Sequence EventCountdown();
    void CountLoginDay();
    void ApplySeasonDecor();
    void ForgetEndedSeason();
    void ApplyBoostButtons();
    void GrantPreShield();
    void GrantPreRocket();
    // Opens a later screen when the scene has it, else says so; then the interstitial if asked.
    void OpenScreen(BasePanel* panel, const char* name, bool interstitial);
    engine::Sequence ShowComingSoon();
    engine::SequenceHandle comingSoon_;
};
