/*
 * Offers an item and leads to its reveal. Both Show overloads end in Offer, which starts the
 * entrance animation, records the item as earned and arms the claim button. Claim opens the very
 * first gift directly and later ones after a rewarded ad, then OpenGift passes the item to the
 * unlock popup. Refusing goes through SkipHide, which may show an interstitial and reload the
 * scene. Tween, click and ad callbacks hold a Ref, since the panel can be gone when they run.
 */
#include "screens/rewards/RewardPanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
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
#include "ui/UIController.h"
#include "screens/collection/ItemUI.h"
#include "screens/rewards/UnlockItemPopup.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

// Earned: a new entry, or a locked one raised. An entry already owned keeps its status, so an
// item offered twice never falls back to needing an ad.
void MarkEarned(PlayerData& record, const ItemData& item) {
    if (SaveDataItem* entry = record.FindCollection(item.id)) {
        if (entry->status == SaveDataItem::ItemStatus::Locked) entry->status = SaveDataItem::ItemStatus::HasUnlocked;
        return;
    }
    record.collections.push_back(UnlockRules::EntryFor(item, SaveDataItem::ItemStatus::HasUnlocked));
}

void ReloadGameplay() {
    RoundLinks::Current().ShowTransition([] { SceneManager::LoadScene("Gameplay"); });
}

}  // namespace

// A skin picked up in the run is offered before the reload; without the panel, the reload comes at
// once. The hook looks the panel up when called, so a reloaded scene's panel takes over.
void RewardPanel::InstallLink() {
    RoundLinks::Current().showRewardPanel = [](const ItemData& item) {
        if (UIController* ui = UIController::Current(); ui && ui->rewardPanel) return ui->rewardPanel->Show(item);
        if (UIController* ui = UIController::Current()) return ui->ShowTransition([] { SceneManager::LoadScene("Gameplay"); });
        SceneManager::LoadScene("Gameplay");
    };
}

void RewardPanel::Awake() {
    Ref<RewardPanel> self(this);
    if (noThanksBtn) {
        noThanksBtn->onClick.AddListener([self] {
            if (RewardPanel* panel = self.Get()) panel->SkipHide();
        });
    }
}

void RewardPanel::RememberRestPose() {
    // Taken once: a show that interrupts a running drop must not take the half-way pose as rest.
    if (restKnown_ || !pack) return;
    auto& rect = ui::RectTransform::Of(pack->gameObject());
    restHeight_ = rect.anchoredPosition().y;
    restSize_ = rect.sizeDelta();
    restKnown_ = true;
}

void RewardPanel::ShowAction() {
    if (!pack || !claimBtn || !noThanksBtn) return;
    Transform& claim = claimBtn->transform();
    Transform& noThanks = noThanksBtn->transform();
    auto& box = ui::RectTransform::Of(pack->gameObject());
    // Tweens from an earlier show are stopped first, as they would go on writing to the values
    // reset below.
    Tweens::Kill(&box);
    Tweens::Kill(pack);
    Tweens::Kill(&pack->transform());
    Tweens::Kill(&claim);
    Tweens::Kill(&noThanks);
    claim.SetLocalScale({0, 0, 1});
    noThanks.SetLocalScale({0, 0, 1});
    pack->color.a = 0;

    // Must come before the next line moves the box, or the raised position would be taken as the
    // rest pose.
    RememberRestPose();
    box.SetAnchoredPosition({0, restHeight_ + 200});
    box.SetSizeDelta(restSize_);

    Tweens::Fade(*pack, 1.f, 0.2f)->SetEase(Ease::Linear);
    // The pack flattens to half its height while it falls 200 units, both in 0.15 seconds, and
    // springs back to full height on landing.
    Tweens::SizeDelta(box, {restSize_.x, restSize_.y / 2}, 0.15f)->SetEase(Ease::Linear);
    Ref<RewardPanel> self(this);
    Tweens::AnchorPos(box, {0, restHeight_}, 0.15f)->SetEase(Ease::Linear).OnComplete([self] {
        RewardPanel* panel = self.Get();
        if (!panel || !panel->pack || !panel->claimBtn) return;
        auto& landed = ui::RectTransform::Of(panel->pack->gameObject());
        Tweens::SizeDelta(landed, panel->restSize_, 0.15f)->SetEase(Ease::Linear);
        Tweens::Scale(panel->claimBtn->transform(), 1.1f, 0.2f)->SetDelay(0.3f).OnComplete([self] {
            RewardPanel* shown = self.Get();
            if (!shown || !shown->claimBtn) return;
            Tweens::Scale(shown->claimBtn->transform(), 1.f, 0.1f);
            // The first gift cannot be refused: its No thanks button stays at zero scale. The flag
            // is read when the tween ends, not when the panel opens.
            if (DataManager::Instance().playerData.isFirstTimeOpenGift || !shown->noThanksBtn) return;
            Tweens::Scale(shown->noThanksBtn->transform(), 1.f, 0.2f)->SetDelay(2);
        });
    });

    // The native ad slot asks the ad controller when it becomes active.
    if (adItem) {
        adItem->SetActive(false);
        adItem->SetActive(true);
    }
}

void RewardPanel::Show(const ItemData& itemData) {
    Log::Debug("Show 1");
    ui::SpritePtr icon;
    // Without a known icon the pointer stays null, and Offer then hides the image instead of
    // leaving the previous one.
    if (DataManager::Instance().GetIcon(itemData.name)) icon = Ultils::GetSprite("IconShop/" + itemData.name);
    // OpenGift prefers a cell over an item, so a cell kept from an earlier offer would open the
    // wrong gift.
    cell_.Reset(nullptr);
    Offer(itemData, icon, false);
}

void RewardPanel::Show(ItemUI& itemUI) {
    Log::Debug("Show 2");
    cell_.Reset(&itemUI);
    Offer(itemUI.Item(), itemUI.icon ? itemUI.icon->sprite() : nullptr, true);
}

void RewardPanel::Offer(const ItemData& item, const ui::SpritePtr& icon, bool fromCell) {
    BasePanel::Show();
    ShowAction();
    PlayerData& record = DataManager::Instance().playerData;
    // Read once, so that the title, the claim button and the refusal agree within this offer.
    bool firstGift = record.isFirstTimeOpenGift;

    if (noThanksBtn && !fromCell) noThanksBtn->gameObject().SetActive(false);
    if (claimBtn) {
        if (!fromCell) claimBtn->interactable = true;
        auto& children = claimBtn->transform().children();
        // The last child of the claim button is hidden for the first gift, the one claimed without
        // an ad. This goes by position, so a child added after it would be toggled in its place.
        if (!children.empty()) children.back()->gameObject().SetActive(!firstGift);
    }

    if (rewardIcon) {
        rewardIcon->gameObject().SetActive(icon != nullptr);
        if (icon) {
            rewardIcon->SetSprite(icon);
            rewardIcon->SetNativeSize();
        }
    }
    if (nameTxt) nameTxt->SetText(item.displayname);

    if (title) title->SetActive(!firstGift);
    if (!firstGift) StartSequence(PopNoThanksLater());

    // Recorded when offered, not when claimed: an item the player then refuses still counts as
    // unlocked.
    MarkEarned(record, item);
    // Kept because the claim comes later, when the item passed in may no longer exist.
    item_ = item;

    if (claimBtn) {
        // Offer runs at each show, so without clearing the old listeners one tap would claim
        // several times.
        claimBtn->onClick.RemoveAllListeners();
        Ref<RewardPanel> self(this);
        claimBtn->onClick.AddListener([self] {
            Ultils::PlayTap();
            if (RewardPanel* panel = self.Get()) panel->Claim();
        });
    }
}

Sequence RewardPanel::PopNoThanksLater() {
    co_await Wait::Seconds(2);
    if (noThanksBtn) Ultils::ShowBtn(noThanksBtn->transform());
}

void RewardPanel::Claim() {
    PlayerData& record = DataManager::Instance().playerData;
    if (record.isFirstTimeOpenGift) {
        // Cleared before the opening, so the next offer asks for an ad.
        record.isFirstTimeOpenGift = false;
        StartOpening();
        return;
    }
    Ref<RewardPanel> self(this);
    AdsGate::Current().ShowRewarded([self](bool earned) {
        Trace::Emit("ad", {{"format", "rewarded"}, {"shown", earned}});
        RewardPanel* panel = self.Get();
        // An ad that was not earned changes nothing: the panel stays open, and the player can try
        // again or refuse.
        if (earned && panel) panel->StartOpening();
    });
}

void RewardPanel::StartOpening() {
    // Blocks a second tap during the 0.2 seconds before the gift opens, which would otherwise
    // start the opening twice.
    if (claimBtn) claimBtn->interactable = false;
    StartSequence(OpenGiftLater());
}

Sequence RewardPanel::OpenGiftLater() {
    co_await Wait::Seconds(0.2f);
    OpenGift();
}

void RewardPanel::OpenGift() {
    RoundLinks::Current().PlayOneShot(SoundController::UNLOCK_CASE);
    UIController* ui = UIController::Current();
    // The cell comes first, then the stored item, and the last branch does without the popup. In
    // each case the panel hides afterwards.
    if (ui && ui->unlockItemPopup && cell_) {
        ui->unlockItemPopup->Show(*cell_.Get());
    } else if (ui && ui->unlockItemPopup && item_) {
        ui->unlockItemPopup->Show(*item_);
    } else if (item_) {
        // No popup to open it in: the gift is still owned, and the run ends as after a reveal.
        Log::Warning("RewardPanel: no unlock popup; the gift is owned without its reveal");
        // The entry is normally there, since Offer has already recorded the item.
        if (SaveDataItem* entry = DataManager::Instance().playerData.FindCollection(item_->id))
            entry->status = SaveDataItem::ItemStatus::HasClaim;
        ReloadGameplay();
    }
    Hide();
}

void RewardPanel::Hide() {
    BasePanel::Hide();
    if (adItem) adItem->SetActive(false);
    Ultils::PlayTap();
}

void RewardPanel::SkipHide() {
    Hide();
    UIController* ui = UIController::Current();
    // Over the open skin panel, refusing only closes the offer: no ad and no reload.
    if (ui && ui->skinPanel && ui->skinPanel->IsShowing()) return;
    if (ui && ui->winPanel && ui->winPanel->IsShowing()) return;  // the win's gold is still to claim
    // The reload happens whether or not an ad was shown; the result is only traced.
    AdsGate::Current().ShowInterstitial([](bool shown) {
        Trace::Emit("ad", {{"format", "interstitial"}, {"shown", shown}});
        ReloadGameplay();
    });
}
