/*
 * Plays a gift opening as one timed sequence. Both Show overloads open the panel, stop any
 * sequence still running and start OnShow, which records ownership, waits through the opening,
 * reveals the skin, waits again and calls Hide. Hide then either leaves the player on the store or
 * win panel or reloads the gameplay scene. With the default timings the popup closes after 3 + 3 =
 * 6 seconds of game time.
 */
#include "screens/rewards/UnlockItemPopup.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "progress/DataManager.h"
#include "progress/UnlockRules.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/collection/ItemUI.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

// Owned. The entry normally exists already (the reward panel or the store made it); one is made
// if not, so an opened gift is never lost. An item already equipped stays equipped.
void MarkClaimed(PlayerData& record, const ItemData& item) {
    SaveDataItem* entry = record.FindCollection(item.id);
    if (!entry) {
        record.collections.push_back(UnlockRules::EntryFor(item, SaveDataItem::ItemStatus::HasClaim));
        // The pointer is taken after push_back, which may move the vector's elements; back() is
        // the entry just added.
        entry = &record.collections.back();
    }
    // HasUsed is the one status kept; anything else becomes HasClaim. For an entry created just
    // above this changes nothing.
    if (entry->status != SaveDataItem::ItemStatus::HasUsed) entry->status = SaveDataItem::ItemStatus::HasClaim;
}

}  // namespace

void UnlockItemPopup::Show(const ItemData& data) {
    BasePanel::Show();
    // Without this, a sequence left from an earlier Show would go on and close the popup in the
    // middle of the new opening.
    StopAllSequences();
    StartSequence(OnShow(data, nullptr));
}

void UnlockItemPopup::Show(ItemUI& itemUI) {
    BasePanel::Show();
    StopAllSequences();
    StartSequence(OnShow(itemUI.Item(), Ref<ItemUI>(&itemUI)));
}

// The item is taken by value because the sequence outlives the call that started it, so a
// reference could dangle after the first wait. The cell travels as a Ref and is asked for again
// after the waits.
Sequence UnlockItemPopup::OnShow(ItemData data, Ref<ItemUI> cell) {
    const bool fromCell = cell.Get() != nullptr;
    // Done before the first wait, so ownership doesn't depend on the effect playing to its end.
    MarkClaimed(DataManager::Instance().playerData, data);
    if (iconGo) iconGo->SetActive(false);
    if (vfxOpenGift) vfxOpenGift->Play();
    if (giftBox) {
        giftBox->gameObject().SetActive(true);
        giftBox->SetAnimationClean("open", false);
    }
    co_await Wait::Seconds(openSeconds);

    if (fromCell) RoundLinks::Current().PlayOneShot(SoundController::GET_ITEM);
    if (giftBox) giftBox->gameObject().SetActive(false);
    if (iconGo) {
        iconGo->SetActive(true);
        iconGo->transform().SetAsLastSibling();
        // The icon starts at 0.4 of its size and grows to full size in 0.45 s; OutBack carries it
        // slightly past 1 before it settles.
        iconGo->transform().SetLocalScale({0.4f, 0.4f, 1});
        Tweens::Kill(&iconGo->transform());
        Tweens::Scale(iconGo->transform(), 1.f, 0.45f)->SetEase(Ease::OutBack);
    }
    if (iconCanvas) iconCanvas->sortingOrder = 13;
    if (revealBurst) revealBurst->SetAnimationClean("burst", true);
    // A second, smaller shower for the reveal: half the configured burst, so 45 particles for a
    // burstCount of 90.
    if (vfxOpenGift) vfxOpenGift->Emit(vfxOpenGift->burstCount / 2);
    if (itemIcon) {
        // With no icon for this name the image is hidden, so the sprite of a previously opened
        // gift can't show under the new name.
        const bool hasIcon = DataManager::Instance().GetIcon(data.name) != nullptr;
        itemIcon->gameObject().SetActive(hasIcon);
        if (hasIcon) {
            itemIcon->SetSprite(Ultils::GetSprite("IconShop/" + data.name));
            itemIcon->SetNativeSize();
        }
    }
    if (nameItemTxt) nameItemTxt->SetText(data.displayname);
    co_await Wait::Seconds(revealSeconds);

    // From the collection: the cell's tap wears the new skin.
    if (ItemUI* item = cell.Get()) item->OnBtnItemClicked();
    Hide();
}

void UnlockItemPopup::Hide() {
    BasePanel::Hide();
    UIController* ui = UIController::Current();
    if (ui && ui->storePanel && ui->storePanel->IsShowing()) return;
    if (ui && ui->winPanel && ui->winPanel->IsShowing()) return;  // the win's gold is still to claim
    RoundLinks::Current().ShowTransition([] { SceneManager::LoadScene("Gameplay"); });
}
