/*
 * Announces the reward of a day: a bar fills up to that day, the name appears, and the reward is
 * handed over. InstallLink connects the popup to DataManager, whose hook leads to Show, and Show
 * starts the timed sequence IProcess. From there gold goes through PayGold, which closes the popup
 * when the payment is done, while a skin goes to the reward panel and the popup closes at once.
 */
#include "screens/daily/StartUnlockDailyPopup.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/GoldFlight.h"
#include "screens/daily/DailyRewardPopup.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

// The reward as written to the trace: a gold entry with a count of 50 reads "50 gold", a skin
// gives its name.
std::string RewardName(const ItemData& entry) {
    return entry.id == DailyRewardPopup::kGoldId ? fmt::format("{} gold", entry.count) : entry.name;
}

}  // namespace

// The hook looks the popup up when called, so a reloaded scene's popup takes over. A skin the
// catalogue does not have is not offered (the reward panel could not show or equip it).
void StartUnlockDailyPopup::InstallLink() {
    DataManager::Instance().showDailyUnlockPopup = [](const ItemData& entry) {
        if (DailyRewardPopup::IsMissingSkin(entry)) {
            Log::Warning(fmt::format("daily: day {} names skin {} ('{}'), which the catalogue does not have; not offered",
                                     entry.day, entry.id, entry.name));
            return;
        }
        UIController* ui = UIController::Current();
        // The cast gives null for a panel of another type, and the reward is then not announced.
        auto* popup = ui ? dynamic_cast<StartUnlockDailyPopup*>(ui->startUnlockDailyPopup) : nullptr;
        if (!popup) return;
        // The check of the home screen's start may meet the reward its first frame has just announced.
        if (popup->IsShowing() && popup->IsAnnouncing(entry)) return;
        popup->Show(entry);
    };
}

void StartUnlockDailyPopup::Show(const ItemData& itemData) {
    BasePanel::Show();
    // A sequence still running from an earlier announcement would move the same bar and swap the
    // same groups, so it ends before the new one starts.
    StopAllSequences();
    announced_ = itemData;
    // An earlier run leaves Info shown and Process hidden, so both are set back for each
    // announcement.
    Ultils::SetShown(process, true);
    Ultils::SetShown(info, false);
    if (nameTxt) nameTxt->SetText(itemData.displayname);
    if (icon) {
        bool gold = itemData.id == DailyRewardPopup::kGoldId;
        bool hasIcon = gold || DataManager::Instance().GetIcon(itemData.name) != nullptr;
        icon->gameObject().SetActive(hasIcon);
        if (hasIcon) icon->SetSprite(Ultils::GetSprite(gold ? "ui/coin" : "IconShop/" + itemData.name));
    }
    if (progessTxt) {
        progessTxt->SetText(fmt::format("{0} / {1} Day", DataManager::Instance().playerData.dayLoginCount, itemData.day));
    }
    Trace::Emit("daily", {{"day", itemData.day}, {"reward", RewardName(itemData)}, {"claimed", false}});
    StartSequence(IProcess(itemData));
}

bool StartUnlockDailyPopup::IsAnnouncing(const ItemData& itemData) const {
    // The id alone is not enough, since every gold reward has the same one; the day tells them
    // apart.
    return announced_.id == itemData.id && announced_.day == itemData.day;
}

// Takes the entry by value because the sequence goes on over many frames, after the caller's
// reference may have ended.
Sequence StartUnlockDailyPopup::IProcess(ItemData itemData) {
    const float newValue = static_cast<float>(itemData.day);
    const float oldValue = newValue - 1;
    float elapsed = 0;
    RoundLinks::Current().PlayOneShot(SoundController::FILL_BAR);
    while (elapsed < fillSeconds) {
        // The bar runs from the day before to the day itself. For day 5, half a second in, shown
        // is 4.5 and the fill 4.5 / 5 = 0.9, up from 0.8 at the start.
        float shown = oldValue + (newValue - oldValue) * std::clamp(elapsed, 0.f, 1.f);
        // A day of 0 shows a full bar instead of dividing by zero.
        if (processBar) processBar->SetFillAmount(newValue > 0 ? std::clamp(shown / newValue, 0.f, 1.f) : 1.f);
        co_await Wait::NextFrame();
        elapsed += Time::deltaTime();
    }
    if (progessTxt) progessTxt->SetText(fmt::format("{0} / {1} Day", itemData.day, itemData.day));
    co_await Wait::Seconds(0.5f);

    Ultils::SetShown(process, false);
    Ultils::SetShown(info, true);
    co_await Wait::Seconds(1);

    if (itemData.id == DailyRewardPopup::kGoldId) {
        // Ends without Hide, because the payment closes the popup itself when it is finished.
        PayGold(itemData);
        co_return;
    }
    UIController* ui = UIController::Current();
    if (ui && ui->rewardPanel) ui->rewardPanel->Show(itemData);
    Hide();
}

// The coins fly to the top bar; the gold is added when the first lands, and the popup closes
// when the counter has rolled.
void StartUnlockDailyPopup::PayGold(const ItemData& itemData) {
    UIController* ui = UIController::Current();
    ui::Text* counter = ui && ui->topbarPanel ? ui->topbarPanel->GetGoldTxt() : nullptr;
    // The payment may run after the flight, when the popup or the counter could be gone, so both
    // are held by weak handles. Amount and day are copied, and the gold is added through
    // DataManager, so it is paid even without the popup.
    Ref<StartUnlockDailyPopup> self(this);
    Ref<ui::Text> counterRef(counter);
    int amount = itemData.count;
    int day = itemData.day;
    auto pay = [self, counterRef, amount, day] {
        DataManager& data = DataManager::Instance();
        data.SetGold(data.Gold() + amount);
        data.playerData.curDailyCointClaim = amount;
        Trace::Emit("gold", {{"amount", amount}, {"total", data.Gold()}});
        Trace::Emit("daily", {{"day", day}, {"reward", fmt::format("{} gold", amount)}, {"claimed", true}});
        RoundLinks::Current().PlayOneShot(SoundController::CLAIM_COIN);
        auto close = [self] {
            if (StartUnlockDailyPopup* popup = self.Get()) popup->Hide();
        };
        UIController* controller = UIController::Current();
        // With no counter or controller left there is no roll to wait for, so the popup closes
        // right away.
        if (ui::Text* text = counterRef.Get(); text && controller) controller->PlayChangeGoldEffect(*text, close);
        else close();
    };
    GameObject* from = coinStart ? coinStart : &gameObject();
    // Without a top bar counter the coins have nowhere to fly, and the gold is paid at once.
    if (counter) GoldFlight::Fly(*this, from->transform(), counter->transform(), pay);
    else pay();
}
