/*
 * Shows one skin of the collection as a cell and answers its tap according to the saved status.
 * SetData copies a record into the cell and sets its marks; a tap then leads to the locked-item
 * view, the reward panel, or selecting and equipping the skin. The status lives in the player's
 * data and is looked up when needed, while the panel's curItemClicked is shared by the cells to
 * keep track of the selected one.
 */
#include "screens/collection/ItemUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/collection/SkinPanel.h"
#include "ui/PageSwiper.h"
#include "ui/UIController.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/Ultils.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {
}  // namespace

void ItemUI::Awake() {
    button = GetComponent<ui::Button>();
    if (button) button->onClick.AddListener([this] { OnBtnItemClicked(); });
    placeholder_.status = Status::Locked;
}

// Returns the live entry, so writing to it changes the player's data. Without an entry the caller
// gets this cell's own placeholder, whose status is Locked and which is not part of the saved
// collection.
SaveDataItem& ItemUI::saveData() {
    SaveDataItem* entry = DataManager::Instance().playerData.FindCollection(id);
    return entry ? *entry : placeholder_;
}

const SaveDataItem& ItemUI::saveData() const { return const_cast<ItemUI*>(this)->saveData(); }

void ItemUI::SetData(const ItemData& record) {
    data = record;
    id = record.id;
    type = record.type;
    displayName = record.displayname;
    unlockType = record.unlocktype;
    count = record.count;
    // The object's name serves as the skin's key: Equip receives it and RefreshUsedMark compares
    // it with the worn skin, so renaming the object breaks both.
    gameObject().name = record.name;
    placeholder_.id = record.id;
    placeholder_.name = record.name;
    placeholder_.displayName = record.displayname;
    placeholder_.type = record.type;
    placeholder_.unlockType = record.unlocktype;

    if (icon) {
        if (DataManager::Instance().GetIcon(record.name)) {
            icon->SetSprite(Ultils::GetSprite("IconShop/" + record.name));
            icon->SetNativeSize();
        } else {
            Log::Error("dont exist item " + record.name);
        }
    }
    if (nameTxt) nameTxt->SetText(displayName);
    Ultils::SetShown(notifiIcon, false);
    RefreshUsedMark();

    const SaveDataItem* entry = DataManager::Instance().playerData.FindCollection(id);
    // No entry means locked, and the cell keeps the lock its template came with.
    if (!entry) return;
    switch (entry->status) {
    case Status::HasUsed:
        Ultils::SetShown(lockIcon, false);
        Ultils::SetShown(adsIcon, false);
        break;
    case Status::HasUnlocked:
        Ultils::SetShown(lockIcon, false);
        Ultils::SetShown(adsIcon, true);
        Ultils::SetShown(notifiIcon, true);
        break;
    case Status::HasClaim:
        Ultils::SetShown(lockIcon, false);
        Ultils::SetShown(adsIcon, false);
        Ultils::SetShown(notifiIcon, true);
        break;
    case Status::Locked:
        return;
    }
    SetBackground(baseImg);
}

// Starts from the stored record and overlays the cell's current fields, so changes made to them
// after SetData are included.
ItemData ItemUI::Item() const {
    ItemData item = data;
    item.id = id;
    item.name = gameObject().name;
    item.displayname = displayName;
    item.type = type;
    item.unlocktype = unlockType;
    return item;
}

void ItemUI::OnBtnItemClicked() {
    if (panel && panel->pageItem) panel->pageItem->ResetValue();
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    // Tapping the selected cell again still resets the swiper and plays the sound, but does not
    // equip the skin a second time.
    if (panel && panel->curItemClicked == this) return;

    SaveDataItem& entry = saveData();
    switch (entry.status) {
    case Status::Locked:
        if (panel) panel->ShowInfoItem(*this);
        return;
    case Status::HasUnlocked:
        if (UIController* ui = UIController::Current(); ui && ui->rewardPanel) ui->rewardPanel->Show(*this);
        return;
    // First use of a claimed skin. The status moves to HasUsed before Equip below, because
    // RefreshUsedMark shows the check only with that status.
    case Status::HasClaim:
        Select();
        Ultils::SetShown(adsIcon, false);
        entry.status = Status::HasUsed;
        Ultils::SetShown(notifiIcon, false);
        break;
    case Status::HasUsed:
        Select();
        break;
    }
    if (panel) panel->Equip(type, gameObject().name);
}

void ItemUI::Select() {
    SetBackground(selectedImg);
    // Ends a punch still running and restores the scale first; otherwise quick taps could start
    // the next punch from a stretched size.
    Tweens::Kill(&transform());
    transform().SetLocalScale({1, 1, 1});
    Tweens::PunchScale(transform(), {0.12f, 0.12f, 0}, 0.3f);
    // Must come before curItemClicked is replaced, or the previous cell would keep the selected
    // background.
    if (panel && panel->curItemClicked && panel->curItemClicked != this) panel->curItemClicked->SetBackground(baseImg);
    if (panel) panel->curItemClicked = this;
}

void ItemUI::SetBackground(const ui::SpritePtr& sprite) {
    if (auto* background = GetComponent<ui::Image>()) background->SetSprite(sprite);
}

void ItemUI::RefreshUsedMark() {
    if (!usedIcon) return;
    const PlayerData& record = DataManager::Instance().playerData;
    // Types other than TofuSkin are compared with the player's skin.
    const std::string& worn = type == ItemType::TofuSkin ? record.TOFU_SKIN : record.PLAYER_SKIN;
    usedIcon->SetActive(worn == gameObject().name && saveData().status == Status::HasUsed);
}
