/*
 * Runs the main menu. One frame after Start, StartUp reads the season flags, and the music, decor,
 * event button and mission lists follow from them. Update counts login days and hides the menu
 * once a run has started. Taps on the doors go through OpenScreen, which shows a panel or a short
 * notice, while the boost buttons grant their reward after a rewarded ad. The methods share the
 * data manager's playerData and change it in place, so the order in which they run matters.
 */
#include "ui/HomeScreenPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/AnimationPlayer.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "ui/AdsLinks.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

// Does nothing for a button the scene leaves unset. The listener keeps a plain pointer, so the
// panel must live as long as the button can be clicked.
void Bind(ui::Button* button, HomeScreenPanel* panel, void (HomeScreenPanel::*handler)()) {
    if (button) button->onClick.AddListener([panel, handler] { (panel->*handler)(); });
}

// Copies the table into an empty list and leaves a filled one as it is. Progress is kept per
// mission type, not per mission: a table with types A, A, B adds two zero entries, because the
// second A finds the entry the first one added. Progress already made on a type is kept.
template <class Mission>
void FillMissions(std::vector<Mission>& list, const std::vector<Mission>& table, std::vector<PlayerEventData>& progress) {
    if (!list.empty()) return;
    for (const Mission& mission : table) {
        list.push_back(mission);
        bool known = std::any_of(progress.begin(), progress.end(),
                                 [&](const PlayerEventData& entry) { return entry.type == mission.type; });
        if (!known) progress.push_back({mission.type, 0});
    }
}

// A mission can be claimed when the progress of its type has reached its value and its id is not
// among the claimed ones. For a value of 5, progress 5 is enough and 4 is not.
template <class Mission>
bool AnyClaimable(const std::vector<Mission>& missions, const PlayerData& record) {
    for (const Mission& mission : missions) {
        for (const PlayerEventData& entry : record.playerEventDatas) {
            if (entry.type != mission.type || entry.value < mission.value) continue;
            bool claimed = std::find(record.eventIdHasClaim.begin(), record.eventIdHasClaim.end(), mission.id) !=
                           record.eventIdHasClaim.end();
            if (!claimed) return true;
        }
    }
    return false;
}

}  // namespace

void HomeScreenPanel::Awake() {
    // Taken first, since the rest of the panel uses dataManager without a null check.
    dataManager = &DataManager::Instance();
    Bind(startBtn, this, &HomeScreenPanel::OnBtnStartClicked);
    Bind(settingBtn, this, &HomeScreenPanel::OnBtnSettingClicked);
    Bind(challengeButton, this, &HomeScreenPanel::OnBtnChallengeClicked);
    Bind(shopBtn, this, &HomeScreenPanel::OnBtnShopClicked);
    Bind(collectionBtn, this, &HomeScreenPanel::OnBtnCollectionClicked);
    Bind(dailyRewardBtn, this, &HomeScreenPanel::OnBtnDailyRewardClicked);
    Bind(eventBtn, this, &HomeScreenPanel::OnBtnEventClicked);
    Bind(profileBtn, this, &HomeScreenPanel::OnBtnProfileClicked);
    Bind(shareBtn, this, &HomeScreenPanel::OnBtnShareClicked);
    Bind(rankingBtn, this, &HomeScreenPanel::OnBtnRankingClicked);
    Bind(preShieldButton, this, &HomeScreenPanel::GetPreShield);
    Bind(preRocketButton, this, &HomeScreenPanel::GetPreRocket);
}

void HomeScreenPanel::Start() { StartSequence(StartUp()); }

Sequence HomeScreenPanel::StartUp() {
    co_await Wait::NextFrame();
    // Both flags must be set before the steps below: the decor, the event button and the mission
    // lists read them and do not ask the data manager again.
    halloween = dataManager->IsHalloweenActive();
    christmas = dataManager->IsChristmasActive();
    // Halloween wins if both seasons are active, as it does in the decor, the event button's face,
    // the stored season and the countdown.
    const std::string& music =
        halloween ? SoundController::halloween : christmas ? SoundController::christmas : SoundController::MENU;
    RoundLinks::Current().PlayMusic(music, true);
    if (eventBtn) {
        eventBtn->gameObject().SetActive(halloween || christmas);
        if (auto* face = eventBtn->GetComponent<ui::Image>())
            face->SetSprite(christmas && !halloween ? christmasEventButton : halloweenEventButton);
    }
    ApplySeasonDecor();
    // Settles the mission lists and their progress before the event countdown starts.
    SetDataEvent();
    UpdateHighScoreText();
    ApplyBoostButtons();
    SetPlayModeAppearance(dataManager->playerData.currentlyClassicMode);
    UpdateAvatar();
    // The load counts a new day before any screen exists, so its reward is announced here.
    if (IsShowing()) dataManager->UpdateDailyRewardItem();
    StartSequence(EventCountdown());
    AdsLinks::Current().ShowCollapse();
}

void HomeScreenPanel::ApplySeasonDecor() {
    auto face = [this](SpriteRenderer* renderer, const WorldSprite& spooky, const WorldSprite& festive,
                       const WorldSprite& plain) {
        if (!renderer) return;
        // Without a sprite for the chosen season the renderer keeps the one it has, so a scene may
        // leave some pieces undecorated.
        const WorldSprite& chosen = halloween ? spooky : christmas ? festive : plain;
        if (chosen) renderer->sprite = chosen;
    };
    face(BG, halloweenBG, christmasBG, defaultBG);
    face(table, halloweenTable, christmasTable, defaultTable);
    face(plate, halloweenPlate, christmasPlate, normalPlate);
    face(towel, halloweenTowel, christmasTowel, normalTowel);
}

// Brings the boost buttons in line with the record: a boost already granted leaves its button
// disabled and its ad icon hidden, so it cannot be earned twice.
void HomeScreenPanel::ApplyBoostButtons() {
    const PlayerData& record = dataManager->playerData;
    if (preShieldButton) {
        preShieldButton->interactable = !record.preShielded;
        Ultils::SetShown(preShieldAdsIcon, preShieldButton->interactable);
    }
    if (preRocketButton) {
        preRocketButton->interactable = !record.preRocketed;
        Ultils::SetShown(preRocketAdsIcon, preRocketButton->interactable);
    }
}

void HomeScreenPanel::Show() {
    BasePanel::Show();
    std::int64_t now = dataManager->Now();
    // The dot appears once the stored moment lies at least 300 seconds back: for a stored 1000,
    // from 1300 on.
    if (shopBtn && dataManager->playerData.timeCdWatchAds - now + 300 <= 0) shopBtn->SetNotifi(true);
    CheckNotifiEventBtn();
}

void HomeScreenPanel::Update() {
    CountLoginDay();
    // A run started from elsewhere (a bot, a challenge) takes the menu away too.
    if (GameController* controller = GameController::Instance(); controller && controller->started) Hide();
}

// Called every frame, so a day that changes while the menu is open is counted as well. The day is
// stored before counting, which makes the later frames of that day return early. Skipped days do
// not add up: going from day 10 to day 14 adds one login, not four.
void HomeScreenPanel::CountLoginDay() {
    PlayerData& record = dataManager->playerData;
    int today = dataManager->clock().Now().dayOfYear;
    if (record.lastDayLogin == today) return;
    record.lastDayLogin = today;
    ++record.dayLoginCount;
    dataManager->UpdateDailyRewardItem();
}

// Buttons

void HomeScreenPanel::OnBtnStartClicked() {
    Ultils::PlayTap();
    if (GameController* controller = GameController::Instance()) controller->OnStartGame();
    Hide();
}

// A missing panel ends in the notice and returns before the ad, so a door that leads nowhere never
// costs the player an interstitial. The panel is shown first, and no callback is passed, so
// nothing here waits for the ad to close.
void HomeScreenPanel::OpenScreen(BasePanel* panel, const char* name, bool interstitial) {
    if (!panel) return ShowComingSoonNotice(name);
    panel->Show();
    if (interstitial) AdsGate::Current().ShowInterstitial(nullptr);
}

void HomeScreenPanel::ShowComingSoonNotice(const std::string& screen) {
    Log::Info(fmt::format("{}: not yet", screen));
    if (!comingSoonNotice) return;
    // Stops the earlier wait, which would hide the notice too soon. With taps at 0 s and 1 s, the
    // notice goes at 2.2 s instead of 1.2 s.
    StopSequence(comingSoon_);
    comingSoon_ = StartSequence(ShowComingSoon());
}

// Needs comingSoonNotice to be set; ShowComingSoonNotice checks it before starting this.
Sequence HomeScreenPanel::ShowComingSoon() {
    comingSoonNotice->SetActive(true);
    co_await Wait::Realtime(1.2f);
    comingSoonNotice->SetActive(false);
}

// Like the other doors, looks the panel up at the moment of the tap. A missing UI controller is
// treated as a missing panel and gives the notice.
void HomeScreenPanel::OnBtnSettingClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->settingPopup : nullptr, "settings", true);
}

void HomeScreenPanel::OnBtnChallengeClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->challengePanel : nullptr, "challenges", false);
}

void HomeScreenPanel::OnBtnShopClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->storePanel : nullptr, "store", true);
}

void HomeScreenPanel::OnBtnCollectionClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->skinPanel : nullptr, "collection", true);
}

void HomeScreenPanel::OnBtnDailyRewardClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->dailyRewardPopup : nullptr, "daily reward", true);
}

void HomeScreenPanel::OnBtnEventClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->eventPanel : nullptr, "events", false);
}

void HomeScreenPanel::OnBtnProfileClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->profilePopup : nullptr, "profile", true);
}

void HomeScreenPanel::OnBtnShareClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->sharePopup : nullptr, "share", true);
}

void HomeScreenPanel::OnBtnRankingClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    OpenScreen(ui ? ui->rankingPanel : nullptr, "leaderboard", true);
}

// Pre-run boosts: the reward lands a moment after the ad closes.

void HomeScreenPanel::GetPreShield() {
    // The ad and the delay after it can outlast this panel, so the callbacks hold a Ref and
    // resolve it just before the grant. If it gives null, nothing is granted.
    Ref<HomeScreenPanel> self(this);
    AdsGate::Current().ShowRewarded([self](bool earned) {
        if (!earned) return;
        Tweens::DelayedCall(0.02f, [self] {
            if (HomeScreenPanel* panel = self.Get()) panel->GrantPreShield();
        }, true);
    });
}

void HomeScreenPanel::GetPreRocket() {
    // Held as a Ref for the same reason as in GetPreShield.
    Ref<HomeScreenPanel> self(this);
    AdsGate::Current().ShowRewarded([self](bool earned) {
        if (!earned) return;
        Tweens::DelayedCall(0.02f, [self] {
            if (HomeScreenPanel* panel = self.Get()) panel->GrantPreRocket();
        }, true);
    });
}

// Puts the shield on the character when there is one. The button and the record change either way,
// and the flag in the record is what keeps the boost marked as taken when ApplyBoostButtons next
// runs.
void HomeScreenPanel::GrantPreShield() {
    GameController* controller = GameController::Instance();
    if (Character* cat = controller ? controller->character : nullptr) {
        cat->shielded = true;
        if (cat->shieldFX) cat->shieldFX->gameObject().SetActive(true);
        cat->SetShieldOrder(10);
    }
    if (preShieldButton) preShieldButton->interactable = false;
    Ultils::SetShown(preShieldAdsIcon, false);
    dataManager->playerData.preShielded = true;
}

void HomeScreenPanel::GrantPreRocket() {
    GameController* controller = GameController::Instance();
    // Set on the controller even when it has no character to lift.
    if (controller) controller->ballooned = true;
    if (Character* cat = controller ? controller->character : nullptr) {
        cat->Rocket();
        if (cat->balloonFX) cat->balloonFX->gameObject().SetActive(true);
    }
    if (preRocketButton) preRocketButton->interactable = false;
    Ultils::SetShown(preRocketAdsIcon, false);
    dataManager->playerData.preRocketed = true;
}

// Appearance

void HomeScreenPanel::SetPlayModeAppearance(bool temp) {
    // temp is true for classic mode, which is how StartUp passes it. The boost buttons are hidden
    // in the other mode.
    if (startBtn) {
        if (auto* face = startBtn->GetComponent<ui::Image>()) face->SetSprite(temp ? classicStart : gravityStart);
    }
    if (preShieldButton) preShieldButton->gameObject().SetActive(temp);
    if (preRocketButton) preRocketButton->gameObject().SetActive(temp);
}

void HomeScreenPanel::UpdateHighScoreText() {
    if (!highScoreTxt) return;
    const PlayerData& record = dataManager->playerData;
    // Each mode has its own best score, so the text must be written again after the mode changes.
    highScoreTxt->SetText(std::to_string(record.currentlyClassicMode ? record.highScore : record.gravityHighScore));
}

void HomeScreenPanel::UpdateAvatar() {
    if (!avatar) return;
    // Without a current skin the avatar keeps its picture. The icon is found by the skin's name
    // under IconShop.
    if (const ResourceFile* skin = dataManager->GetCurrentSkin()) avatar->SetSprite(Ultils::GetSprite("IconShop/" + skin->name));
}

// Dots

void HomeScreenPanel::SetNotifiDailyBtn() {
    if (!dailyRewardBtn) return;
    for (const SaveDataItem& entry : dataManager->playerData.collections) {
        if (entry.unlockType != ItemUnlockType::DailyLogin) continue;
        dailyRewardBtn->SetNotifi(entry.status == SaveDataItem::ItemStatus::HasUnlocked);
    }
}

void HomeScreenPanel::SetNotifiEventBtn(bool isNotifi) {
    if (eventBtn) eventBtn->SetNotifi(isNotifi);
}

void HomeScreenPanel::CheckNotifiEventBtn() {
    // This check can turn the dot on but never off; clearing it is left to SetNotifiEventBtn.
    if (!eventBtn || eventBtn->IsOnNotifiIcon()) return;
    const PlayerData& record = dataManager->playerData;
    bool claimable = halloween ? AnyClaimable(record.halloweenEventList, record)
                               : AnyClaimable(record.christmasEventList, record);
    if (claimable) eventBtn->SetNotifi(true);
}

void HomeScreenPanel::SetDataEvent() {
    PlayerData& record = dataManager->playerData;
    // Must come before the filling below: it empties the lists of a past season, and FillMissions
    // skips any list that still has entries.
    ForgetEndedSeason();
    // The list of a season that is not running is emptied here and refilled below, so it follows
    // the current table. The running season's list keeps its entries.
    if (!halloween) record.halloweenEventList.clear();
    if (!christmas) record.christmasEventList.clear();
    if (!halloween && !christmas) {
        record.playerEventDatas.clear();
        record.eventIdHasClaim.clear();
    }
    FillMissions(record.halloweenEventList, dataManager->halloweenEventData, record.playerEventDatas);
    FillMissions(record.christmasEventList, dataManager->christmasEventData, record.playerEventDatas);
}

// Progress and claims belong to one season: when another one (or the same one in a later year)
// has begun since they were made, they start again from nothing, even if no scene was loaded
// between the two seasons.
void HomeScreenPanel::ForgetEndedSeason() {
    PlayerData& record = dataManager->playerData;
    if (!halloween && !christmas) {
        // Forgetting the season's name here means the next season to start cannot match it and
        // begins afresh.
        record.eventSeason.clear();
        record.eventSeasonEnd = 0;
        return;
    }
    std::string season = halloween ? "halloween" : "christmas";
    std::int64_t end = halloween ? dataManager->halloweenEndTime : dataManager->christmasEndTime;
    // The stored end tells this season from the same one in a later year. With halloween stored as
    // ending at 1000, a start at 900 keeps the progress, while a halloween start at 5000 wipes it
    // and stores the new end.
    if (record.eventSeason == season && dataManager->Now() < record.eventSeasonEnd) return;
    record.halloweenEventList.clear();
    record.christmasEventList.clear();
    record.playerEventDatas.clear();
    record.eventIdHasClaim.clear();
    record.eventSeason = season;
    record.eventSeasonEnd = end;
}

// Event countdown

std::string HomeScreenPanel::EventCountdownText(std::int64_t now) const {
    const DataManager& data = *dataManager;
    std::int64_t end = 0;
    // Compares against the season times rather than the flags from StartUp, so the text empties
    // when a season ends while the menu is open. Both bounds are included: at the very end it
    // reads 0d 0h 0m.
    if (data.halloweenStartTime <= now && now <= data.halloweenEndTime) {
        end = data.halloweenEndTime;
    } else if (data.christmasStartTime <= now && now <= data.christmasEndTime) {
        end = data.christmasEndTime;
    } else {
        return {};
    }
    std::int64_t remaining = end - now;
    // For 93784 seconds left: 1 day leaves 7384, which holds 2 hours, and the remaining 184 give 3
    // minutes. The text is 1d 2h 3m, with the last 4 seconds dropped.
    std::int64_t days = remaining / 86400;
    std::int64_t rest = remaining - days * 86400;
    std::int64_t hours = rest / 3600;
    std::int64_t minutes = (rest - hours * 3600) / 60;
    return fmt::format("{0}d {1}h {2}m", days, hours, minutes);
}

// Has no end of its own. Each pass reads the clock again instead of subtracting a second, so late
// wake-ups do not add up to an error.
Sequence HomeScreenPanel::EventCountdown() {
    while (true) {
        if (cdEventTxt) cdEventTxt->SetText(EventCountdownText(dataManager->Now()));
        co_await Wait::Seconds(1);
    }
}
