/*
 * Draws one day's tile from the login count and the player's record, and turns an earned skin into
 * an owned one. SetData fills in the icon and name once, then hands over to Refresh, which later
 * openings call directly. Refresh picks the look in a fixed order: the bar while the day is ahead,
 * then gold, then the status stored for the skin. Claim moves that status on after the ad, so the
 * next Refresh finds the tile taken.
 */
#include "screens/daily/DailyReward.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/daily/DailyRewardPopup.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {

// Takes each character as unsigned char, because std::toupper is undefined for negative values
// other than EOF. It works byte by byte, so a letter of several bytes is not treated as one.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The earned daily skin's entry, written again from the daily list.
void Rewrite(SaveDataItem& entry, const ItemData& item, Status status) {
    entry.name = item.name;
    entry.displayName = item.displayname;
    entry.type = item.type;
    entry.status = status;
    entry.unlockType = ItemUnlockType::DailyLogin;
}

}  // namespace

void DailyReward::Awake() {
    if (!btn) btn = GetComponent<ui::Button>();
}

// Not due yet: the bar up to the day, the tile closed. True when that is the case.
bool DailyReward::ShowProgress() {
    const int days = DataManager::Instance().playerData.dayLoginCount;
    GameObject* group = processImg && processImg->transform().parent() ? &processImg->transform().parent()->gameObject() : nullptr;
    // The day itself counts as due: day 5 leaves the bar at the fifth login, not the sixth.
    if (days >= data.day) {
        Ultils::SetShown(group, false);
        return false;
    }
    Ultils::SetShown(group, true);
    // Both sides are cast so the division keeps its fraction: 2 logins toward day 5 fill 0.4 of
    // the bar.
    float fill = data.day > 0 ? static_cast<float>(days) / static_cast<float>(data.day) : 0.f;
    if (processImg) processImg->SetFillAmount(std::clamp(fill, 0.f, 1.f));
    if (dayTxt) dayTxt->SetText(fmt::format("{0} / {1} Day", days, data.day));
    if (itemNameTxt) itemNameTxt->SetText(Upper(data.displayname));
    return true;
}

void DailyReward::SetTaken() {
    if (btn) btn->interactable = false;
    Ultils::SetShown(checkedIcon, true);
    Ultils::SetShown(adsIcon, false);
}

void DailyReward::SetClaimable() {
    if (btn) btn->interactable = true;
    Ultils::SetShown(adsIcon, true);
    Ultils::SetShown(checkedIcon, false);
    // The name, type and unlock kind are brought in line with the daily list while the status
    // stays HasUnlocked, so Claim still accepts the entry.
    if (SaveDataItem* entry = DataManager::Instance().playerData.FindCollection(data.id)) Rewrite(*entry, data, Status::HasUnlocked);
    AttachClaim();
}

void DailyReward::AttachClaim() {
    // Refresh comes here on every opening of a claimable tile. The flag keeps one listener on the
    // button; a second would ask for two ads on one tap.
    if (hasClaimAction_ || !btn) return;
    hasClaimAction_ = true;
    btn->onClick.AddListener([this] { Claim(); });
}

void DailyReward::SetData(const ItemData& entry) {
    data = entry;
    Ultils::SetShown(checkedIcon, false);
    Ultils::SetShown(adsIcon, false);
    if (rewardImg) {
        bool gold = data.id == DailyRewardPopup::kGoldId;
        // Gold uses its own coin picture, so only a skin needs an icon under its name. Without one
        // the image is hidden.
        bool hasIcon = gold || DataManager::Instance().GetIcon(data.name) != nullptr;
        rewardImg->gameObject().SetActive(hasIcon);
        if (hasIcon) rewardImg->SetSprite(Ultils::GetSprite(gold ? "ui/coin" : "IconShop/" + data.name));
    }
    if (itemNameTxt) itemNameTxt->SetText(Upper(data.displayname));
    // Off until Refresh proves the skin claimable, since a due skin without an entry leaves the
    // button as it is.
    if (btn) btn->interactable = false;
    Refresh();
}

// Today's tile stands out from the others.
void DailyReward::MarkToday() {
    bool today = data.day == DataManager::Instance().playerData.dayLoginCount;
    if (dayNameTxt) dayNameTxt->SetText(today ? std::string("Today") : fmt::format("Day {}", data.day));
    auto* face = GetComponent<ui::Image>();
    if (face && todayImg) face->SetSprite(today ? todayImg : baseImg);
}

void DailyReward::Refresh() {
    MarkToday();
    if (ShowProgress()) {
        if (btn) btn->interactable = false;
        return;
    }
    // Gold has no claim step on the tile, so once its day is reached it shows as taken.
    if (data.id == DailyRewardPopup::kGoldId) return SetTaken();
    const SaveDataItem* entry = DataManager::Instance().playerData.FindCollection(data.id);
    if (!entry) return;  // due, but not handed out yet: shown by its name and icon only
    switch (entry->status) {
    case Status::HasUnlocked: return SetClaimable();
    case Status::HasClaim:
    case Status::HasUsed: return SetTaken();
    case Status::Locked: return;
    }
}

void DailyReward::Claim() {
    // The ad answers later, when the tile may be gone. The weak handle is checked before the tile
    // is touched.
    Ref<DailyReward> self(this);
    AdsGate::Current().ShowRewarded([self](bool earned) {
        DailyReward* tile = self.Get();
        if (!earned || !tile) return;
        RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
        SaveDataItem* entry = DataManager::Instance().playerData.FindCollection(tile->data.id);
        // The entry is looked up and checked again after the ad, so a second answer for the same
        // skin changes nothing.
        if (!entry || entry->status != Status::HasUnlocked) return;
        Rewrite(*entry, tile->data, Status::HasClaim);
        tile->SetTaken();
        Trace::Emit("daily", {{"day", tile->data.day}, {"reward", tile->data.name}, {"claimed", true}});
        if (UIController* ui = UIController::Current()) ui->SetNotifiCollectionBtn();
    });
}
