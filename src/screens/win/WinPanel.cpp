/*
 * Runs the win screen from its opening to the scene reload that ends it. Showing the panel works
 * out the gold for the level and starts a timed sequence: badge, skin bar, possible gift,
 * interstitial and finally the claim buttons. A claim goes through Claim, which shuts out further
 * presses and pays the gold, and then Finish, which leaves for the next round. The level and the
 * starting point of the bar come from DataManager, and the sequence moves that starting point up
 * when a skin is reached.
 */
#include "screens/win/WinPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SeasonMusic.h"
#include "round/SoundController.h"
#include "screens/rewards/RewardPanel.h"
#include "screens/rewards/UnlockItemPopup.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {
void SetShown(Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}
void PopIn(Component* component) {
    if (component) Ultils::ShowBtn(component->transform());
}
// Writes to the first text found under the button, so the amount label has to come before other
// texts in the hierarchy.
void SetFirstText(ui::Button* button, int amount) {
    if (!button) return;
    if (auto* text = button->gameObject().GetComponentInChildren<ui::Text>(true)) text->SetText(std::to_string(amount));
}
}  // namespace

// With 5 rows, level 2 takes row 2 and level 7 takes row 4; a negative level takes row 0. An empty
// table gives -1, which Show turns into 0 gold.
int WinPanel::GoldRow(int curLevel, int rows) {
    if (rows <= 0) return -1;
    return curLevel < rows ? std::max(curLevel, 0) : rows - 1;
}

// With the last skin at level 1, the next at 5 and the player at 3, the span is 4: the bar runs
// from 1/4 to 2/4 within one second and stands at 0.375 after half of it. The early return avoids
// a division by zero, and the clamp keeps levels outside the span within 0..1.
float WinPanel::ProgressFill(int curLevel, int curLevelSkin, int itemCount, float elapsed) {
    int span = itemCount - curLevelSkin;
    if (span == 0) return 1;
    float newValue = static_cast<float>(curLevel - curLevelSkin);
    float oldValue = newValue - 1;
    float fill = (oldValue + (newValue - oldValue) * std::min(std::max(elapsed, 0.f), 1.f)) / static_cast<float>(span);
    return std::clamp(fill, 0.f, 1.f);
}

// Rounds rather than truncates: 0.375 gives 37.5 and reads "38 %", while 0.125 gives 12.5 and
// reads "12 %".
std::string WinPanel::PercentText(float fill) {
    return fmt::format("{0} %", static_cast<int>(std::nearbyint(fill * 100)));
}

void WinPanel::Awake() {
    if (claimBtn) claimBtn->onClick.AddListener([this] { OnBtnClaimClicked(); });
    if (claimBonusBtn) claimBonusBtn->onClick.AddListener([this] { OnBtnClaimBonusBtnClicked(); });
}

void WinPanel::Show() {
    BasePanel::Show();
    if (UIController* ui = UIController::Current(); ui && ui->topbarPanel) ui->topbarPanel->Show();
    RoundLinks::Current().PlayOneShot(SoundController::CELEBREATE);
    StartSequence(IProcessSkin());
    DataManager& data = DataManager::Instance();
    int row = GoldRow(data.CurLevel(), static_cast<int>(data.windRewardDatas.size()));
    goldAmount = row >= 0 ? data.windRewardDatas[static_cast<std::size_t>(row)].gold : 0;
    SetFirstText(claimBtn, goldAmount);
    SetFirstText(claimBonusBtn, goldAmount * kBonusMultiplier);
}

Sequence WinPanel::IProcessSkin() {
    RoundLinks& links = RoundLinks::Current();
    // Both buttons stay hidden until the end of the sequence, so nothing can be claimed before the
    // gift has been dealt with.
    SetShown(claimBtn, false);
    SetShown(claimBonusBtn, false);
    Ultils::SetShown(processGo, false);
    if (compteleIcon) Ultils::ShowBtn(compteleIcon->transform());
    co_await Wait::Seconds(1.5f);
    if (compteleIcon) Ultils::HideBtn(compteleIcon->transform());
    co_await Wait::Seconds(0.5f);

    Ultils::SetShown(processGo, true);
    DataManager& data = DataManager::Instance();
    PlayerData& record = data.playerData;
    if (processBar) processBar->SetFillAmount(0);
    if (processPercentTxt) processPercentTxt->SetText(PercentText(0));
    if (const ItemData* found = data.GetCurItemLevel()) {
        // A copy, because the item is used again after several suspensions and should not depend
        // on the pointer staying valid.
        ItemData item = *found;
        if (iconImg) {
            iconImg->SetSprite(data.GetIcon(item.name) ? Ultils::GetSprite("IconShop/" + item.name) : nullptr);
            iconImg->SetNativeSize();
        }
        links.PlayOneShot(SoundController::FILL_BAR);
        float elapsed = 0;
        // ProgressFill stops moving after one second, so the last half second of this loop holds
        // the final value on screen.
        while (elapsed < 1.5f) {
            float fill = ProgressFill(data.CurLevel(), record.curLevelSkin, item.count, elapsed);
            if (processBar) processBar->SetFillAmount(fill);
            if (processPercentTxt) processPercentTxt->SetText(PercentText(fill));
            elapsed += Time::deltaTime();
            co_await Wait::NextFrame();
        }
        float fill = processBar ? processBar->fillAmount() : 0.f;
        if (processPercentTxt) processPercentTxt->SetText(PercentText(fill));
        // The bar is full exactly when the level equals the item's count. The record is moved up
        // before the gift is shown, so the next bar starts from this level.
        if (item.count == data.CurLevel()) {
            record.curLevelSkin = data.CurLevel();
            UIController* ui = UIController::Current();
            if (ui && ui->rewardPanel) ui->rewardPanel->Show(item);
            co_await WaitForSkinReward();
        }
    }

    // No callback is passed: the sequence goes on to the buttons without waiting for an answer
    // from the ad.
    AdsGate::Current().ShowInterstitial(nullptr);
    // Below level 2 the bonus is paid without an ad, so the ad mark, the button's last child, is
    // hidden.
    if (data.CurLevel() < 2 && claimBonusBtn) {
        const auto& children = claimBonusBtn->transform().children();
        if (!children.empty()) children.back()->gameObject().SetActive(false);
    }
    PopIn(claimBonusBtn);
    // On the first level the bonus button is the only one offered; the plain claim appears from
    // level 2.
    if (data.CurLevel() > 1) PopIn(claimBtn);
}

// The claim buttons wait under the gift until it is opened or declined.
Sequence WinPanel::WaitForSkinReward() {
    // Both windows are tested together, so the wait goes on if the popup is already up when the
    // reward panel closes. Without a UI controller it ends at once.
    auto busy = [] {
        UIController* ui = UIController::Current();
        if (!ui) return false;
        return (ui->rewardPanel && ui->rewardPanel->IsShowing()) || (ui->unlockItemPopup && ui->unlockItemPopup->IsShowing());
    };
    co_await Wait::While(busy);
}

void WinPanel::SetInteractable(bool interactable) {
    if (claimBtn) claimBtn->interactable = interactable;
    if (claimBonusBtn) claimBonusBtn->interactable = interactable;
}

void WinPanel::OnBtnClaimClicked() {
    if (claiming_) return;
    RoundLinks::Current().PlayOneShot(SoundController::CLAIM_COIN);
    if (claimBtn) Claim(*claimBtn, goldAmount);
}

void WinPanel::OnBtnClaimBonusBtnClicked() {
    if (claiming_) return;
    RoundLinks::Current().PlayOneShot(SoundController::CLAIM_COIN);
    if (!claimBonusBtn) return;
    if (DataManager::Instance().CurLevel() <= 1) return Claim(*claimBonusBtn, goldAmount * kBonusMultiplier);
    // The ad's answer can arrive after the panel is gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    Ref<WinPanel> self(this);
    AdsGate::Current().ShowRewarded([self](bool earned) {
        WinPanel* panel = self.Get();
        // Without an earned reward nothing is paid and claiming_ is left alone, so the player can
        // still use either button.
        if (!earned || !panel || !panel->claimBonusBtn) return;
        panel->Claim(*panel->claimBonusBtn, panel->goldAmount * kBonusMultiplier);
    });
}

void WinPanel::Claim(ui::Button& from, int amount) {
    // Set before any gold moves, so a second press during the payment returns early in both click
    // handlers.
    claiming_ = true;
    SetInteractable(false);
    Ref<WinPanel> self(this);
    auto done = [self] {
        if (WinPanel* panel = self.Get()) panel->Finish();
    };
    // The controller receives the amount and the follow-up step. Without one, the gold is added
    // directly to the data and done runs at once.
    if (UIController* ui = UIController::Current()) return ui->AddGold(from.transform(), amount, done);
    DataManager& data = DataManager::Instance();
    data.SetGold(data.Gold() + amount);
    done();
}

void WinPanel::Finish() {
    if (GameController* controller = GameController::Instance()) controller->TraceRunEnd();
    RoundLinks& links = RoundLinks::Current();
    links.PlayMusic(SeasonMusic::ClipName(), true);
    // The load sits in the transition's callback, so it is the transition that decides when the
    // scene changes.
    links.ShowTransition([] { SceneManager::LoadScene("Gameplay"); });
}
