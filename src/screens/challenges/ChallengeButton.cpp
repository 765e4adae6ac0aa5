/*
 * Shows one challenge level as locked, open or newest, and starts its run on a tap. The tap goes
 * through the static StartChallenge, which asks Refusal again instead of relying on the button's
 * look.
 */
#include "screens/challenges/ChallengeButton.h"

#include <string>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/challenges/ChallengePanel.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

void ChallengeButton::Start() {
    if (!button) button = GetComponent<engine::ui::Button>();
    if (button) button->onClick.AddListener([this] { OnStartChallenge(); });
}

// With 4 levels unlocked, 1 to 4 can be tapped, 4 carries the mark and 5 shows the lock. An open
// level without a script gets neither mark nor lock, but cannot be tapped.
void ChallengeButton::Init(int kind, int level) {
    type = kind;
    id = level;
    int unlocked = DataManager::Instance().playerData.UnlockedChallengeLevel(type);
    bool locked = id > unlocked;
    // Without a gameplay scene there is nothing to ask, so the level counts as scripted here;
    // Refusal still turns the start down.
    bool scripted = GameController::Instance() ? GameController::Instance()->FindChallenge(type, id) != nullptr
                                               : true;
    if (levelText) levelText->SetText(std::to_string(id));
    if (lockIcon) lockIcon->SetActive(locked);
    if (notiIcon) notiIcon->SetActive(!locked && id == unlocked && scripted);
    if (!button) button = GetComponent<engine::ui::Button>();
    if (button) button->interactable = !locked && scripted;
}

// The first reason found wins, so a level that has no script and is also locked reports the
// missing script.
std::string ChallengeButton::Refusal(int kind, int level) {
    GameController* controller = GameController::Instance();
    if (!controller) return "no gameplay scene";
    if (!controller->FindChallenge(kind, level)) return fmt::format("challenge {}:{} has no script", kind, level);
    int unlocked = DataManager::Instance().playerData.UnlockedChallengeLevel(kind);
    if (level > unlocked) {
        return fmt::format("challenge {}:{} is locked (levels 1 to {} of that kind are open)", kind, level, unlocked);
    }
    return {};
}

bool ChallengeButton::StartChallenge(int kind, int level, std::string* error) {
    std::string why = Refusal(kind, level);
    if (!why.empty()) {
        engine::Log::Warning(why);
        if (error) *error = why;
        return false;
    }
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    if (UIController* ui = UIController::Current()) {
        if (ui->homeScreenPanel) ui->homeScreenPanel->Hide();
        auto* panel = dynamic_cast<ChallengePanel*>(ui->challengePanel);
        // Hide would bring the home screen back over the run; CloseForRun does not.
        if (panel && panel->IsShowing()) panel->CloseForRun();
    }
    // Instance() is not null here: Refusal has already returned a reason if it was.
    GameController::Instance()->InitChallenge(kind, level);
    return true;
}

void ChallengeButton::OnStartChallenge() { StartChallenge(type, id); }
