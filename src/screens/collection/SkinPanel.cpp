/*
 * Fills a paged grid of skin cells from the catalogue, once, then keeps the cells, the tabs'
 * new-item dots and the worn marks in step with the player's record. Cells can be built before the
 * first opening; their pages and dots then wait in builtPages_ and builtDots_ until Init or
 * BuildCells finds the tabs to hand them to. Opening lowers the camera and hides the home screen
 * and top bar, and closing undoes both. A locked skin is explained in the info view, which shares
 * the panel with the grid, while Equip is where a choice reaches the game or the record.
 */
#include "screens/collection/SkinPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/collection/ItemUI.h"
#include "screens/rewards/RewardPanel.h"
#include "screens/rewards/UnlockItemPopup.h"
#include "ui/HomeScreenPanel.h"
#include "ui/PageSwiper.h"
#include "ui/TabBtn.h"
#include "ui/TabGroup.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {

// A button the scene lacks is skipped. The listener keeps the bare panel pointer, so the panel has
// to live as long as the button can be clicked.
void Bind(ui::Button* button, SkinPanel* panel, void (SkinPanel::*handler)()) {
    if (button) button->onClick.AddListener([panel, handler] { (panel->*handler)(); });
}

// The group number is also the key of itemsUI, builtPages_ and builtDots_. Every number other than
// 0 means block skins, so a third kind needs a change here and in the loop of BuildCells.
ItemType TypeOfGroup(int group) { return group == 0 ? ItemType::PlayerSkin : ItemType::TofuSkin; }

// HasClaim counts as new here and as owned in OnBtnRdClicked, so a claimed skin keeps its tab's
// dot lit until its status moves on, for example to HasUsed.
bool IsNew(Status status) { return status == Status::HasUnlocked || status == Status::HasClaim; }

// What the locked view says and fills for each way of unlocking.
struct LockedView {
    bool progress = false;
    bool store = false;
    bool description = true;
    std::string text;
    float have = 0;  // progress so far, against the item's count
};

// The switch has no default: an unlock type outside it gets the plain LockedView, a description
// with empty text. ShowInfoItem turns away unknown types before calling this.
LockedView LockedViewOf(const ItemUI& item, const PlayerData& record) {
    LockedView view;
    switch (item.unlockType) {
    case ItemUnlockType::HighestScore:
        view = {true, false, true, fmt::format("Reach {0} score to unlock", item.count), float(record.highScore)};
        break;
    case ItemUnlockType::TotalScore:
        view = {true, false, true, fmt::format("Reach {0} total score to unlock", item.count), float(record.totalScore)};
        break;
    case ItemUnlockType::DailyLogin:
        view = {true, false, true, fmt::format(" Login {0} day to unlock", item.count), float(record.dayLoginCount)};
        break;
    case ItemUnlockType::Collect:
        view = {false, false, true, "Unlock randomly while playing", 0};
        break;
    case ItemUnlockType::Shop:
        view = {false, true, false, "", 0};
        break;
    case ItemUnlockType::Event:
        view = {false, false, true, "Complete event's missons to unlock", 0};
        break;
    }
    return view;
}

}  // namespace

void SkinPanel::Awake() {
    if (!pageItem) pageItem = gameObject().GetComponentInChildren<PageSwiper>(true);
    if (!tabGroup) tabGroup = gameObject().GetComponentInChildren<TabGroup>(true);
    if (tabGroup) {
        // The random button draws from the tab remembered here and does nothing until one has been
        // opened.
        tabGroup->onTabOpened.AddListener([this](TabBtn* tab) { curTabBtnClicked = tab; });
    }
    Bind(closeBtn, this, &SkinPanel::OnBtnCloseClicked);
    Bind(rdBtn, this, &SkinPanel::OnBtnRdClicked);
    Bind(buyFromShopBtn, this, &SkinPanel::OnBtnBuyFromShopClicked);
}

// The back key does what the close button does, unless a gift popup is over the collection.
void SkinPanel::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    UIController* ui = UIController::Current();
    bool covered = ui && ((ui->rewardPanel && ui->rewardPanel->IsShowing()) ||
                          (ui->unlockItemPopup && ui->unlockItemPopup->IsShowing()));
    if (!covered) OnBtnCloseClicked();
}

void SkinPanel::Show() {
    BasePanel::Show();
    GameController* controller = GameController::Instance();
    // With the cat at height 12 and a cameraDrop of 7 the camera glides to 5; without a cat the
    // height counts as 0 and it goes to -7.
    float catHeight = controller && controller->character ? controller->character->transform().position().y : 0.f;
    MoveCamera(catHeight - cameraDrop, cameraInSeconds);
    if (UIController* ui = UIController::Current()) {
        if (ui->homeScreenPanel) ui->homeScreenPanel->Hide();
        if (ui->topbarPanel) ui->topbarPanel->Hide();
    }
    Init();
}

void SkinPanel::Hide() {
    BasePanel::Hide();
    // The camera returns to height 0, not to where it stood before Show.
    MoveCamera(0, cameraOutSeconds);
    if (UIController* ui = UIController::Current()) {
        ui->SetNotifiCollectionBtn();
        if (ui->homeScreenPanel) ui->homeScreenPanel->Show();
        if (ui->topbarPanel) ui->topbarPanel->Show();
    }
}

void SkinPanel::BuildAhead() {
    // Clearing the flag here sends the first opening down Init's refresh path, so the cells are
    // not built twice.
    if (!isFirstTimeInit) return;
    BuildCells();
    isFirstTimeInit = false;
}

void SkinPanel::MoveCamera(float y, float seconds) {
    Camera* camera = Camera::main();
    if (!camera) return;
    Transform& lens = camera->transform();
    // Closing during the opening glide would otherwise leave two tweens pulling the same height to
    // different targets.
    Tweens::Kill(&lens);
    Tweens::MoveY(lens, y, seconds);
}

// The result points into the catalogue itself, so use it before itemDatas can change. It keeps
// catalogue order, which RefreshCells relies on to match records to cells.
std::vector<const ItemData*> SkinPanel::ItemsOf(ItemType type) {
    std::vector<const ItemData*> items;
    for (const ItemData& item : DataManager::Instance().itemDatas) {
        if (item.type == type) items.push_back(&item);
    }
    return items;
}

void SkinPanel::Init() {
    if (isFirstTimeInit) {
        BuildCells();
        isFirstTimeInit = false;
    } else {
        GivePagesToTabs();
        RefreshCells();
    }
    // Needs the cells' data, so it follows both branches; the tab in turn is opened only after its
    // pages have been handed over.
    SetNotifiTabBtn();
    if (TabBtn* cats = TabOf(ItemType::PlayerSkin)) cats->Open();
}

// Pages of 16 cells and one dot per page, for each kind in turn; pages and dots start hidden
// and the tab shows its own.
void SkinPanel::BuildCells() {
    if (!tabTrf || !tabPointsTrf || !itemTemplate || !tabTemplate || !tabSelectedPoint) return;
    for (int group = 0; group < 2; ++group) {
        ItemType type = TypeOfGroup(group);
        std::vector<const ItemData*> items = ItemsOf(type);
        if (items.empty()) continue;
        std::vector<ItemUI*>& cells = itemsUI[group];
        int total = static_cast<int>(items.size());
        // With 35 skins the pages start at 0, 16 and 32 and hold 16, 16 and 3 cells. With exactly
        // 32 the loop stops after two, so there is no empty last page.
        for (int page = 0; kPageSize * page < total; ++page) {
            GameObject* pageObject = Instantiate(tabTemplate, tabTrf);
            pageObject->SetActive(false);
            builtPages_[group].push_back(pageObject);
            int end = std::min(kPageSize * page + kPageSize, total);
            for (int i = kPageSize * page; i < end; ++i) {
                GameObject* cellObject = Instantiate(itemTemplate, pageObject);
                auto* cell = cellObject->GetComponent<ItemUI>();
                if (!cell) continue;
                cell->panel = this;
                cell->SetData(*items[static_cast<std::size_t>(i)]);
                cells.push_back(cell);
            }
            GameObject* dot = Instantiate(tabSelectedPoint, tabPointsTrf);
            dot->SetActive(false);
            builtDots_[group].push_back(dot);
        }
    }
    GivePagesToTabs();
}

// Cells built ahead, before the panel first woke, wait for their tabs until it has.
void SkinPanel::GivePagesToTabs() {
    for (auto it = builtPages_.begin(); it != builtPages_.end();) {
        TabBtn* tab = TabOf(TypeOfGroup(it->first));
        if (!tab) {
            ++it;
            continue;
        }
        // Pages and dots are appended in the order they were built, so the dot at an index belongs
        // to the page at that index. A group is erased once handed over, which keeps later
        // openings from adding its pages again; a group whose tab is not found stays for the next
        // call.
        tab->tabTarget.insert(tab->tabTarget.end(), it->second.begin(), it->second.end());
        std::vector<GameObject*>& dots = builtDots_[it->first];
        tab->tabPointTarget.insert(tab->tabPointTarget.end(), dots.begin(), dots.end());
        builtDots_.erase(it->first);
        it = builtPages_.erase(it);
    }
}

// The cells' looks follow the record again; the selected cell stays highlighted.
void SkinPanel::RefreshCells() {
    for (auto& [group, cells] : itemsUI) {
        std::vector<const ItemData*> items = ItemsOf(TypeOfGroup(group));
        // Cells and records are paired by position alone, and the shorter list ends the loop.
        for (std::size_t i = 0; i < cells.size() && i < items.size(); ++i) cells[i]->SetData(*items[i]);
    }
    if (curItemClicked) curItemClicked->SetBackground(curItemClicked->selectedImg);
}

TabBtn* SkinPanel::TabOf(ItemType type) const {
    if (!tabGroup) return nullptr;
    for (TabBtn* tab : tabGroup->tabs) {
        if (tab->tabType == type) return tab;
    }
    return nullptr;
}

void SkinPanel::SetNotifiTabBtn() {
    for (auto& [group, cells] : itemsUI) {
        TabBtn* tab = TabOf(TypeOfGroup(group));
        if (!tab || !tab->notifiIcon) continue;
        // A skin the player has no entry for answers with its locked placeholder, so it never
        // lights the dot.
        bool anyNew = std::any_of(cells.begin(), cells.end(), [](ItemUI* cell) { return IsNew(cell->saveData().status); });
        tab->notifiIcon->SetActive(anyNew);
    }
}

bool SkinPanel::IsInfoShowing() const { return infoItemPopup && infoItemPopup->activeSelf(); }

void SkinPanel::ShowInfoItem(ItemUI& itemUI) {
    Ultils::SetShown(mainPanel, false);
    Ultils::SetShown(infoItemPopup, true);
    if (itemNameTxt) itemNameTxt->SetText(itemUI.displayName);
    if (icon && itemUI.icon) {
        icon->SetSprite(itemUI.icon->sprite());
        icon->SetNativeSize();
    }
    if (!IsKnownUnlockType(itemUI.unlockType)) return;
    LockedView view = LockedViewOf(itemUI, DataManager::Instance().playerData);
    // The bar's parent is switched rather than the bar, so everything grouped with it appears and
    // disappears together.
    GameObject* progressGroup =
        processImg && processImg->transform().parent() ? &processImg->transform().parent()->gameObject() : nullptr;
    Ultils::SetShown(progressGroup, view.progress);
    if (buyFromShopBtn) buyFromShopBtn->gameObject().SetActive(view.store);
    if (descriptionTxt) {
        descriptionTxt->gameObject().SetActive(view.description);
        if (view.description) descriptionTxt->SetText(view.text);
    }
    if (!view.progress) return;
    // 50 of 200 fills a quarter of the bar, and 260 of 200 is clamped to a full one. A count of
    // zero or less means nothing is left to reach: the bar is full and there is no division by
    // zero.
    float fill = itemUI.count > 0 ? view.have / static_cast<float>(itemUI.count) : 1.f;
    if (processImg) processImg->SetFillAmount(std::clamp(fill, 0.f, 1.f));
    if (processTxt) {
        // The count shown stops at the goal, so 260 of 200 reads "200 / 200". The inner max keeps
        // the upper bound from falling below the lower one, which std::clamp does not allow.
        int have = std::clamp(static_cast<int>(view.have), 0, std::max(itemUI.count, 0));
        processTxt->SetText(fmt::format("{} / {}", have, itemUI.count));
    }
}

void SkinPanel::OnBtnCloseClicked() {
    Ultils::PlayTap();
    // Closing takes two steps from the info view: the first tap or back key returns to the grid,
    // the next one leaves the collection.
    if (IsInfoShowing()) {
        Ultils::SetShown(infoItemPopup, false);
        Ultils::SetShown(mainPanel, true);
        return;
    }
    Hide();
}

void SkinPanel::OnBtnBuyFromShopClicked() {
    // Hiding first brings the home screen back, so the store opens after it and the coming-soon
    // notice has a visible screen to appear on.
    Hide();
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    if (ui && ui->storePanel) {
        ui->storePanel->Show();
    } else if (ui && ui->homeScreenPanel) {
        ui->homeScreenPanel->ShowComingSoonNotice("store");
    }
}

void SkinPanel::OnBtnRdClicked() {
    Ultils::PlayTap();
    if (!curTabBtnClicked) return;
    ItemType type = curTabBtnClicked->tabType;
    std::vector<const SaveDataItem*> owned;
    for (const SaveDataItem& entry : DataManager::Instance().playerData.collections) {
        // Skins earned but not yet claimed are left out, so the random button cannot bypass the
        // claim. The skin being worn may be drawn again.
        if (entry.type == type && (entry.status == Status::HasClaim || entry.status == Status::HasUsed))
            owned.push_back(&entry);
    }
    if (owned.empty()) return;
    const SaveDataItem* pick = owned[static_cast<std::size_t>(Random::Range(0, static_cast<int>(owned.size())))];
    Equip(type, pick->name);
}

// With a running game the skin goes through the character or the controller, so the change shows
// at once; otherwise just the name is written to the record.
void SkinPanel::Equip(ItemType type, const std::string& name) {
    GameController* controller = GameController::Instance();
    if (type == ItemType::PlayerSkin) {
        if (controller && controller->character) controller->character->SetSkin(name, true);
        else DataManager::Instance().playerData.PLAYER_SKIN = name;
    } else {
        if (controller) controller->SetSkinBlocks(name, true);
        else DataManager::Instance().playerData.TOFU_SKIN = name;
    }
    Trace::Emit("equip", {{"type", type == ItemType::PlayerSkin ? "cat" : "block"}, {"name", name}});
    for (auto& [group, cells] : itemsUI) {
        // Every cell is refreshed, because the skin taken off has to lose its mark as the new one
        // gains it.
        for (ItemUI* cell : cells) cell->RefreshUsedMark();
    }
    SetNotifiTabBtn();
}
