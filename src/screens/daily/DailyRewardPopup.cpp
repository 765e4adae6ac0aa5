#include "screens/daily/DailyRewardPopup.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/daily/DailyReward.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

using namespace engine;

void DailyRewardPopup::Awake() {
    if (confirmBtn) confirmBtn->onClick.AddListener([this] { Hide(); });
}

void DailyRewardPopup::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Hide();
}

bool DailyRewardPopup::IsMissingSkin(const ItemData& entry) {
    if (entry.id == kGoldId) return false;
    for (const ItemData& item : DataManager::Instance().itemDatas) {
        if (item.id == entry.id) return false;
    }
    return true;
}

std::vector<const ItemData*> DailyRewardPopup::ShownEntries() {
    std::vector<const ItemData*> entries;
    for (const ItemData& entry : DataManager::Instance().dailyGiftDatas) {
        if (IsMissingSkin(entry)) {
            Log::Warning(fmt::format("daily: day {} names skin {} ('{}'), which the catalogue does not have; skipped",
                                     entry.day, entry.id, entry.name));
            continue;
        }
        entries.push_back(&entry);
    }
    return entries;
}

void DailyRewardPopup::Show() {
    bool wasShowing = IsShowing();
    BasePanel::Show();
    if (wasShowing) return;
    if (!isFirstTimeInit) {
        for (DailyReward* tile : dailyRewards) tile->Refresh();
        return;
    }
    if (!rewardParent || !rewardTemplate) return;
    for (const ItemData* entry : ShownEntries()) {
        GameObject* object = Instantiate(rewardTemplate, rewardParent);
        auto* tile = object->GetComponent<DailyReward>();
        if (!tile) continue;
        tile->SetData(*entry);
        dailyRewards.push_back(tile);
    }
    isFirstTimeInit = false;
}

void DailyRewardPopup::Hide() {
    if (!IsShowing()) return;
    BasePanel::Hide();
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    UIController* ui = UIController::Current();
    if (ui && ui->homeScreenPanel) ui->homeScreenPanel->SetNotifiDailyBtn();
}
