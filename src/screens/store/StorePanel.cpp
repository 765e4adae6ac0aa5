/*
 * Runs the store as a chain of animations: Show sends the cat running, the end of its run plays
 * "start", and the end of "start" sets machineReady_, which lets RefreshTrade offer the trade. A
 * press plays "trade", and the purchase itself happens when that animation completes. Gold changes
 * arrive through onGoldChange and redraw prices, counters and the button. Beside this, the
 * CdBtnWatchAds sequence counts the ad pause down from a stamp kept in the player data. Hide stops
 * or unsubscribes what Show began, so the two must stay in step.
 */
#include "screens/store/StorePanel.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Trace.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "progress/UnlockRules.h"
#include "round/AdsGate.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/GoldFlight.h"
#include "screens/rewards/UnlockItemPopup.h"
#include "screens/store/AdCooldown.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

void Play(const std::string& clip) { RoundLinks::Current().PlayOneShot(clip); }

void SetText(ui::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShopDot(bool shown) {
    UIController* ui = UIController::Current();
    if (ui && ui->homeScreenPanel && ui->homeScreenPanel->shopBtn) ui->homeScreenPanel->shopBtn->SetNotifi(shown);
}

// The home screen and its top bar make way for the store, and come back after it.
void ShowHome(bool shown) {
    UIController* ui = UIController::Current();
    if (!ui) return;
    if (ui->homeScreenPanel) shown ? ui->homeScreenPanel->Show() : ui->homeScreenPanel->Hide();
    if (ui->topbarPanel) shown ? ui->topbarPanel->Show() : ui->topbarPanel->Hide();
}

bool IsCoveredByGift() {
    UIController* ui = UIController::Current();
    return ui && ui->unlockItemPopup && ui->unlockItemPopup->IsShowing();
}

}  // namespace

// These listeners are attached once and stay for later openings, unlike the gold listener and the
// second completion listener, which Show adds and Hide removes.
void StorePanel::Awake() {
    if (purchaseBtn) purchaseBtn->onClick.AddListener([this] { OnBtnPurchaseClicked(); });
    if (watchAdsBtn) watchAdsBtn->onClick.AddListener([this] { OnBtnWatchAdsClicked(); });
    if (backBtn) backBtn->onClick.AddListener([this] { Hide(); });
    if (anim) completeListener_ = anim->AddCompleteListener([this](const TrackEntry& entry) { AnimationState_Complete(entry); });
}

// The back key leaves the store, unless a new skin is being revealed over it.
void StorePanel::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) && !IsCoveredByGift()) Hide();
}

void StorePanel::Show() {
    // Read before the base call, which changes the answer. A second Show on an open store must
    // stop here, or it would subscribe again and overwrite the handles Hide needs to unsubscribe.
    bool wasShowing = IsShowing();
    BasePanel::Show();
    if (wasShowing) return;
    ShowHome(false);
    ReportBadRecord();
    // Has to be false before OnGoldChange runs, because RefreshTrade enables the button from this
    // flag and the gold together.
    machineReady_ = false;
    OnGoldChange();
    if (purchaseBtn) purchaseBtn->interactable = false;

    DataManager& data = DataManager::Instance();
    goldListener_ = data.onGoldChange.Add([this] { OnGoldChange(); });
    // Started afresh on each opening and worked out from the saved stamp, so time spent with the
    // store closed counts towards the wait.
    cooldown_ = StartSequence(CdBtnWatchAds());
    if (anim) completeListener1_ = anim->AddCompleteListener([this](const TrackEntry& entry) { AnimationState_Complete1(entry); });
    RunCatIn();
    if (anim) anim->SetAnimationClean("no start", false);
}

void StorePanel::Hide() {
    // A second Hide ends here, so the listeners are not removed twice and the home screen is not
    // brought back needlessly.
    if (!IsShowing()) return;
    BasePanel::Hide();
    Play(SoundController::BTN_TAP);
    // Stopping the sequence loses nothing: the stamp stays in the player data and the next Show
    // computes the wait again.
    StopSequence(cooldown_);
    DataManager::Instance().onGoldChange.Remove(goldListener_);
    if (anim) anim->RemoveCompleteListener(completeListener1_);
    // Ends the run-in, so that a cat still on its way does not start the machine of a closed
    // store.
    if (character) Tweens::Kill(&ui::RectTransform::Of(character->gameObject()));
    machineReady_ = false;
    ShowHome(true);
    UIController* ui = UIController::Current();
    if (ui && ui->homeScreenPanel) ui->homeScreenPanel->CheckNotifiEventBtn();
}

void StorePanel::BuildAhead() {
    if (character) DressCat();
}

// Does not check character for null; both callers do so first.
void StorePanel::DressCat() {
    character->SetSkin(DataManager::Instance().playerData.PLAYER_SKIN);
    ui::RectTransform::Of(character->gameObject()).transform().SetLocalScale({catScale, catScale, 1});
}

// The end of this run is what plays "start", so the machine stays in "no start" until the cat
// arrives.
void StorePanel::RunCatIn() {
    if (!character) return;
    DressCat();
    character->SetAnimationClean("run", true);
    auto& rect = ui::RectTransform::Of(character->gameObject());
    // A tween left from an earlier run would go on moving the cat after its position is reset, so
    // it is killed first.
    Tweens::Kill(&rect);
    rect.SetAnchoredPosition(catFrom);
    Ref<StorePanel> self(this);
    // Just x is tweened, y keeps the value from catFrom. With the default fields the cat covers
    // 990 units, from -290 to 700, in 2 s, a steady 495 a second.
    Tweens::AnchorPosX(rect, catToX, catRunSeconds)->SetEase(Ease::Linear).OnComplete([self] {
        StorePanel* store = self.Get();
        // The panel may be gone or closed by the time the run ends; the Ref and this test cover
        // both.
        if (!store || !store->IsShowing()) return;
        if (store->character) store->character->SetAnimation("main", true);
        if (store->anim) store->anim->SetAnimation("start", false);
    });
}

// Rows

const ShopData* StorePanel::CurrentRow() const {
    const DataManager& data = DataManager::Instance();
    // The number of purchases made doubles as the row index. With 10 rows, counts 0 to 9 give a
    // row, while 10 or a negative count gives null. The pointer leads into shopDatas and holds
    // while that table is unchanged.
    int row = data.playerData.buyShopCount;
    if (row < 0 || row >= static_cast<int>(data.shopDatas.size())) return nullptr;
    return &data.shopDatas[static_cast<std::size_t>(row)];
}

int StorePanel::AdAmount() const {
    if (const ShopData* row = CurrentRow()) return row->ad;
    const auto& rows = DataManager::Instance().shopDatas;
    // An empty price table has no last row to fall back on, so the ad amount is 0.
    return rows.empty() ? 0 : rows.back().ad;
}

std::vector<const ItemData*> StorePanel::UnownedShopItems() {
    const DataManager& data = DataManager::Instance();
    // The pointers lead into itemDatas, so the list is for immediate use and must not outlive a
    // change of the catalogue.
    std::vector<const ItemData*> items;
    for (const ItemData& item : data.itemDatas) {
        if (item.unlocktype == ItemUnlockType::Shop && !data.playerData.HasCollection(item.id)) items.push_back(&item);
    }
    return items;
}

// What the store cannot use is named in the log and left alone; the rest of the record stays as it is.
void StorePanel::ReportBadRecord() const {
    const DataManager& data = DataManager::Instance();
    const PlayerData& record = data.playerData;
    if (!CurrentRow()) {
        Log::Warning(fmt::format("store: buyShopCount {} has no price row (the table has {}); the trade is closed",
                                 record.buyShopCount, data.shopDatas.size()));
    }
    if (record.gold < 0) Log::Warning(fmt::format("store: the gold is negative ({}); nothing can be bought", record.gold));
    for (const SaveDataItem& entry : record.collections) {
        bool known = false;
        for (const ItemData& item : data.itemDatas) known = known || item.id == entry.id;
        if (!known) Log::Warning(fmt::format("store: collection entry {} ('{}') is not in the catalogue; skipped", entry.id, entry.name));
    }
}

// Refresh

void StorePanel::OnGoldChange() {
    const ShopData* row = CurrentRow();
    // Exactly one of the two groups is shown, and the price rows alone decide which. Skins still
    // unowned do not bring the price back once the rows are used up.
    Ultils::SetShown(priceGroup, row != nullptr);
    Ultils::SetShown(soldOut, row == nullptr);
    if (row) SetText(priceTxt, std::to_string(row->price));
    SetText(amountAdsTxt, std::to_string(AdAmount()));
    SetText(goldTxt, std::to_string(DataManager::Instance().Gold()));
    RefreshTrade();
    RefreshOwned();
}

void StorePanel::RefreshOwned() {
    int total = 0;
    // The comparison adds 1 for a store skin and 0 for any other. With 10 store skins and 7
    // unowned, owned is 3, the text reads "3 / 10 skins" and the bar fills to 0.3; a total of 0
    // skips the division.
    for (const ItemData& item : DataManager::Instance().itemDatas) total += item.unlocktype == ItemUnlockType::Shop;
    int owned = total - static_cast<int>(UnownedShopItems().size());
    SetText(ownedTxt, fmt::format("{} / {} skins", owned, total));
    if (ownedBar) ownedBar->SetFillAmount(total > 0 ? static_cast<float>(owned) / static_cast<float>(total) : 0.f);
}

void StorePanel::RefreshTrade() {
    if (purchaseBtn) purchaseBtn->interactable = machineReady_ && DataManager::Instance().CheckHaveEnoughGoldToBuyShop();
}

// The machine

void StorePanel::OnBtnPurchaseClicked() {
    Play(SoundController::BTN_TAP);
    // No gold is taken yet; Trade does that when the animation ends. Clearing the flag keeps a
    // gold change in the meantime, such as an ad reward, from enabling the button again through
    // RefreshTrade.
    machineReady_ = false;
    if (purchaseBtn) purchaseBtn->interactable = false;
    if (anim) anim->SetAnimation("trade", false);
}

// Moves the machine on by the name of the finished animation; names other than "trade" and "start"
// are ignored.
void StorePanel::AnimationState_Complete(const TrackEntry& trackEntry) {
    if (trackEntry.name == "trade") {
        Play(SoundController::UNLOCK_CASE);
        Trade();
        if (anim) anim->SetAnimation("idle", true);
    } else if (trackEntry.name == "start") {
        if (anim) anim->SetAnimation("idle", true);
        machineReady_ = true;
        RefreshTrade();
    }
}

void StorePanel::AnimationState_Complete1(const TrackEntry& trackEntry) {
    // While the store is open both completion listeners hear "start". This one touches just the
    // animation; the machineReady_ flag is left to the other.
    if (trackEntry.name == "start" && anim) anim->SetAnimation("idle", true);
}

// A random unowned store skin for the current row's price. With nothing left to sell, or the
// price no longer covered, nothing is charged and the trade stays closed until the gold changes.
void StorePanel::Trade() {
    DataManager& data = DataManager::Instance();
    // Set before the gold changes, so that the refresh following a purchase can offer the next
    // trade at once.
    machineReady_ = true;
    std::vector<const ItemData*> candidates = UnownedShopItems();
    const ShopData* row = CurrentRow();
    // Checked again here although the button was enabled, since gold, rows or collection may have
    // changed while "trade" was playing.
    if (candidates.empty() || !row || !data.CheckHaveEnoughGoldToBuyShop()) {
        Log::Info(candidates.empty() ? "store: every store skin is owned; nothing charged"
                                     : "store: the trade is no longer covered; nothing charged");
        return;
    }
    const ItemData& item = *candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    // Growing collections does not disturb item, which refers to the catalogue.
    data.playerData.collections.push_back(UnlockRules::EntryFor(item, SaveDataItem::ItemStatus::HasClaim));
    UIController* ui = UIController::Current();
    if (ui && ui->unlockItemPopup) ui->unlockItemPopup->Show(item);
    int price = row->price;
    // Raised before SetGold, so a refresh on the gold change already shows the next price. A
    // purchase at count 2 charges row 2, kept in price, and the refresh reads row 3.
    ++data.playerData.buyShopCount;
    data.SetGold(data.Gold() - price);
    Trace::Emit("purchase", {{"item", item.name}, {"price", price}, {"goldAfter", data.Gold()}});
    Trace::Emit("gold", {{"amount", -price}, {"total", data.Gold()}});
    if (ui) ui->SetNotifiCollectionBtn();
}

// Gold for an ad

void StorePanel::OnBtnWatchAdsClicked() {
    Play(SoundController::BTN_TAP);
    Ref<StorePanel> self(this);
    AdsGate::Current().ShowRewarded([self](bool earned) {
        StorePanel* store = self.Get();
        // An ad that earned nothing pays nothing and starts no cool-down.
        if (!earned || !store) return;
        UIController* ui = UIController::Current();
        // The coins leave from coinStart if it is set, otherwise from the ad button; with neither,
        // from is null and the gold is paid without a flight.
        GameObject* from = store->coinStart ? store->coinStart : store->watchAdsBtn ? &store->watchAdsBtn->gameObject() : nullptr;
        Ref<ui::Text> counter(store->goldTxt);
        auto pay = [self, counter] {
            StorePanel* shop = self.Get();
            DataManager& data = DataManager::Instance();
            // Looked up when pay runs and not when the ad ends, so the amount follows the price
            // row current at that moment.
            int amount = shop ? shop->AdAmount() : 0;
            data.SetGold(data.Gold() + amount);
            Trace::Emit("gold", {{"amount", amount}, {"total", data.Gold()}});
            UIController* controller = UIController::Current();
            if (ui::Text* text = counter.Get(); text && controller) controller->PlayChangeGoldEffect(*text);
        };
        if (ui && from && store->goldTxt) {
            // The payment is handed to the flight as its callback; the branch below pays directly
            // because a flight needs both a start and a counter to end at.
            GoldFlight::Fly(*store, from->transform(), store->goldTxt->transform(), pay);
        } else {
            pay();
        }
        Play(SoundController::CLAIM_COIN);
        // Written before the sequence restarts, because CdBtnWatchAds takes its wait from this
        // stamp. The old sequence is stopped so that two of them never write to the same text.
        DataManager::Instance().playerData.timeCdWatchAds = DataManager::Instance().Now();
        store->StopSequence(store->cooldown_);
        store->cooldown_ = store->StartSequence(store->CdBtnWatchAds());
    });
}

void StorePanel::ShowCountdown(bool shown) {
    Ultils::SetShown(cdGroup, shown);
    // Switched separately from cdGroup because StoreScreen makes the text a sibling of the
    // backing, not its child.
    Ultils::SetShown(cdTxt ? &cdTxt->gameObject() : nullptr, shown);
}

Sequence StorePanel::CdBtnWatchAds() {
    DataManager& data = DataManager::Instance();
    if (const ShopData* row = CurrentRow()) SetText(priceTxt, std::to_string(row->price));
    SetText(amountAdsTxt, std::to_string(AdAmount()));
    // Each run begins locked, even when the pause is already over. In that case the loop below is
    // skipped and the same run unlocks the button without waiting.
    if (watchAdsBtn) {
        watchAdsBtn->interactable = false;
        watchAdsBtn->SetNotifi(false);
    }
    SetShopDot(false);
    ShowCountdown(true);
    if (watchAdsBtn) Ultils::ReadyBtn(*watchAdsBtn);

    std::int64_t now = data.Now();
    // A reference into the player data, so the correction below changes the record itself and not
    // a copy.
    std::int64_t& stamp = data.playerData.timeCdWatchAds;
    if (stamp > now) {
        Log::Warning(fmt::format("store: the ad cool-down stamp {} is ahead of the clock ({}); counting from now", stamp, now));
        stamp = AdCooldown::Mend(stamp, now);
    }
    // With a stamp of 1000 and a clock at 1120, 1000 - 1120 + 300 leaves 180 s, shown first as 3
    // minutes.
    std::int64_t remaining = AdCooldown::Remaining(stamp, now);
    while (remaining > 0) {
        SetText(cdTxt, AdCooldown::Text(remaining));
        co_await Wait::Seconds(1);
        // Counted by waits and not read from the clock again; the next opening of the store brings
        // it back in line with the stamp.
        --remaining;
    }
    ShowCountdown(false);
    if (watchAdsBtn) {
        watchAdsBtn->interactable = true;
        Ultils::ReadyBtn(*watchAdsBtn);
        watchAdsBtn->SetNotifi(true);
    }
    SetShopDot(true);
}
