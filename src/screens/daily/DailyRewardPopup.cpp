/*
 * Builds the reward tiles on the first opening, refreshes them on later ones, and brings the row
 * that matters into view. ShownEntries filters the daily list before tiles are made, so a position
 * in dailyRewards is not a day number and days are read from the tiles. The first scroll waits for
 * Update, while later openings scroll at once because the tiles already stand in place.
 */
#include "screens/daily/DailyRewardPopup.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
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
    if (scrollPending_) {
        scrollPending_ = false;
        ScrollToToday();
    }
    if (Input::GetKeyDown(KeyCode::Escape)) Hide();
}

bool DailyRewardPopup::IsMissingSkin(const ItemData& entry) {
    if (entry.id == kGoldId) return false;
    for (const ItemData& item : DataManager::Instance().itemDatas) {
        if (item.id == entry.id) return false;
    }
    return true;
}

// The pointers lead into dailyGiftDatas itself, so they hold only while that list is unchanged.
// Show uses them at once and each tile keeps its own copy.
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
    // Read before the base call, which would change the answer. A repeated Show of an open
    // calendar then neither builds tiles nor moves the list.
    bool wasShowing = IsShowing();
    BasePanel::Show();
    if (wasShowing) return;
    if (!isFirstTimeInit) {
        for (DailyReward* tile : dailyRewards) tile->Refresh();
        return ScrollToToday();
    }
    // Leaves isFirstTimeInit set, so a later opening tries the build again.
    if (!rewardParent || !rewardTemplate) return;
    for (const ItemData* entry : ShownEntries()) {
        GameObject* object = Instantiate(rewardTemplate, rewardParent);
        auto* tile = object->GetComponent<DailyReward>();
        if (!tile) continue;
        tile->SetData(*entry);
        dailyRewards.push_back(tile);
    }
    isFirstTimeInit = false;
    scrollPending_ = true;  // once the new tiles are laid out
}

float DailyRewardPopup::ScrollPositionFor(int row, int rows, float visibleRows) {
    // Rows beyond the view are the scroll range. Row 4 of 10 with 4 visible gives 6 hidden and
    // 3.65 from the top, so 1 - 3.65 / 6 is about 0.39. When all rows fit, the list stays at the
    // top.
    float hidden = static_cast<float>(rows) - visibleRows;
    if (hidden <= 0) return 1;
    // The row before stays in sight above, so the player sees where the calendar comes from.
    float fromTop = std::clamp(static_cast<float>(row) - 0.35f, 0.f, hidden);
    return 1 - fromTop / hidden;
}

// A skin still to claim, else today's tile (or the next one due): its row near the top.
void DailyRewardPopup::ScrollToToday() {
    if (!scroll || dailyRewards.empty()) return;
    const int days = DataManager::Instance().playerData.dayLoginCount;
    const int count = static_cast<int>(dailyRewards.size());
    int index = 0;
    while (index < count && dailyRewards[index]->data.day <= days) ++index;
    // Relies on tiles in rising day order. With 5 logins and a tile for each day, the loop stops
    // at index 5 (day 6) and this steps back to index 4. Past the last day the index may equal
    // count; ScrollPositionFor clamps that to the bottom.
    if (index > 0 && dailyRewards[index - 1]->data.day == days) --index;  // today's own tile
    for (int i = 0; i < index; ++i) {
        // SetClaimable shows this icon, so an active one marks a skin waiting to be claimed. The
        // earliest one wins.
        GameObject* claim = dailyRewards[i]->adsIcon;
        if (claim && claim->activeSelf()) {
            index = i;
            break;
        }
    }
    int perRow = std::max(1, columns);
    // Rounds up so a part-filled last row counts: 7 tiles in 3 columns make 3 rows.
    int rows = (static_cast<int>(dailyRewards.size()) + perRow - 1) / perRow;
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(ScrollPositionFor(index / perRow, rows, visibleRows));
}

void DailyRewardPopup::Hide() {
    // Keeps the tap sound and the badge update to a real closing.
    if (!IsShowing()) return;
    BasePanel::Hide();
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    UIController* ui = UIController::Current();
    if (ui && ui->homeScreenPanel) ui->homeScreenPanel->SetNotifiDailyBtn();
}
