/*
 * Shows one event mission as a row and pays its reward when the player claims it. SetData may be
 * called repeatedly on the same row: it writes texts, bar and buttons from the mission and the
 * player record, and points the buttons at the new mission. A claim checks the record once more,
 * delivers gold or a skin, then adds the mission's id to the claimed list, which later refreshes
 * read to show the check mark. Progress, claims and the catalogue live in DataManager, not in the
 * row.
 */
#include "screens/events/EventUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/events/EventPanel.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

bool IsSkin(RewardType type) { return type == RewardType::CatSkin || type == RewardType::TofuSkin; }

// Moves an interface object over the middle of another one, wherever both sit in the hierarchy.
void PlaceOver(GameObject& object, GameObject& target) {
    auto* rect = object.GetComponent<ui::RectTransform>();
    auto* over = target.GetComponent<ui::RectTransform>();
    ui::RectTransform* parent = rect ? rect->parentRectTransform() : nullptr;
    if (!rect || !over || !parent) return;
    Vec2 local = parent->ScreenToLocal(over->worldRect().center());
    Vec2 size = parent->rect().size();
    // ScreenToLocal measures from the parent's pivot, the anchored position from the anchor, so
    // the distance between the two is taken off. In a parent 1000 wide with pivot 0.5 and an
    // anchor at 0 it is -500, and local x 100 becomes 600. Only anchorMin is read, so the object's
    // anchors must meet in one point.
    Vec2 pivotToAnchor{size.x * (rect->anchorMin().x - parent->pivot().x), size.y * (rect->anchorMin().y - parent->pivot().y)};
    rect->SetAnchoredPosition(local - pivotToAnchor);
    rect->Refresh();
}

// The first number is the gold amount or the catalogue id, depending on rewardType; an empty list
// gives 0.
int FirstReward(const BaseEventData& mission) { return mission.reward.empty() ? 0 : mission.reward.front(); }

}  // namespace

std::string EventUI::Description(const BaseEventData& mission) {
    if (mission.type == EventType::TotalScore) return fmt::format("Reach total of {0} scores.", mission.value);
    return fmt::format("Reach {0} scores in one run.", mission.value);
}

int EventUI::Progress(const BaseEventData& mission) {
    for (const PlayerEventData& entry : DataManager::Instance().playerData.playerEventDatas) {
        if (entry.type == mission.type) return entry.value;
    }
    return 0;
}

const ItemData* EventUI::RewardItem(const BaseEventData& mission) {
    if (!IsSkin(mission.rewardType)) return nullptr;
    const auto& catalogue = DataManager::Instance().itemDatas;
    int itemId = FirstReward(mission);
    auto found = std::find_if(catalogue.begin(), catalogue.end(), [itemId](const ItemData& item) { return item.id == itemId; });
    // Points into the catalogue itself, so it must not be kept past a change to that list.
    return found == catalogue.end() ? nullptr : &*found;
}

bool EventUI::IsClaimed(int missionId) {
    const std::vector<int>& claimed = DataManager::Instance().playerData.eventIdHasClaim;
    return std::find(claimed.begin(), claimed.end(), missionId) != claimed.end();
}

void EventUI::SetData(const BaseEventData& mission) {
    id = mission.id;
    if (detailTxt) detailTxt->SetText(Description(mission));
    ShowReward(mission);
    // Must come before ShowButtons, which reads the hasDoneEvent set here.
    ShowProgress(mission);
    ShowButtons(mission);

    // Filling the row again replaces the handlers instead of adding to them.
    if (claimBtn) {
        claimBtn->onClick.RemoveAllListeners();
        // The mission is captured by value: RefreshRows passes an element of a local list that is
        // gone by the time of a tap.
        claimBtn->onClick.AddListener([this, mission] { OnBtnClaimClicked(mission); });
    }
    if (goBtn) {
        goBtn->onClick.RemoveAllListeners();
        goBtn->onClick.AddListener([this, type = mission.type] { OnBtnGoClicked(type); });
    }
}

void EventUI::ShowReward(const BaseEventData& mission) {
    if (mission.rewardType == RewardType::Everything) return;
    if (mission.rewardType == RewardType::Coin) {
        if (rewardIcon) {
            rewardIcon->gameObject().SetActive(true);
            rewardIcon->SetSprite(coinSprite);
        }
        if (rewardName) rewardName->SetText(std::to_string(FirstReward(mission)));
        return;
    }
    const ItemData* item = RewardItem(mission);
    if (!item) {
        // A table naming a skin the catalogue lacks: the row says so and pays nothing.
        if (reportedMissing_ != mission.id) {
            Log::Error(fmt::format("event mission {}: no catalogue item {}", mission.id, FirstReward(mission)));
            reportedMissing_ = mission.id;
        }
        if (rewardIcon) rewardIcon->gameObject().SetActive(false);
        if (rewardName) rewardName->SetText("?");
        return;
    }
    if (rewardIcon) {
        rewardIcon->gameObject().SetActive(true);
        rewardIcon->SetSprite(Ultils::GetSprite("IconShop/" + item->name));
    }
    if (rewardName) rewardName->SetText(item->displayname);
}

void EventUI::ShowProgress(const BaseEventData& mission) {
    int value = Progress(mission);
    // 120 of 300 reads 120/300 with the bar at 0.4; 450 of 300 is capped to 300/300 and a full
    // bar. A goal of 0 counts as reached with no progress at all.
    if (value < mission.value) {
        if (fillAmountTxt) fillAmountTxt->SetText(fmt::format("{0}/{1}", value, mission.value));
        if (processBar) processBar->SetFillAmount(mission.value > 0 ? float(double(value) / double(mission.value)) : 1.f);
        return;
    }
    if (fillAmountTxt) fillAmountTxt->SetText(fmt::format("{0}/{1}", mission.value, mission.value));
    if (processBar) processBar->SetFillAmount(1);
    hasDoneEvent = true;
}

// Three states: go while the goal is open, claim once it is reached, the check mark once it is
// claimed. The claim is looked up by id, so SetData must have set that first.
void EventUI::ShowButtons(const BaseEventData&) {
    bool claimed = IsClaimed(id);
    if (claimBtn) claimBtn->gameObject().SetActive(hasDoneEvent && !claimed);
    Ultils::SetShown(checkIcon, hasDoneEvent && claimed);
    if (goBtn) goBtn->gameObject().SetActive(!hasDoneEvent);
    if (Transform* box = rewardName ? rewardName->transform().parent() : nullptr) box->gameObject().SetActive(true);
}

void EventUI::OnBtnClaimClicked(const BaseEventData& mission) {
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    // Whatever the refresh did meanwhile, a mission pays once, and only once it is done.
    if (IsClaimed(mission.id) || Progress(mission) < mission.value) {
        Log::Info(fmt::format("event mission {}: nothing to claim", mission.id));
        ShowButtons(mission);
        return;
    }
    Deliver(mission);
    RoundLinks::Current().PlayOneShot(SoundController::CLAIM_COIN);
    // IsClaimed reads this same list, so from here on a second tap is turned away.
    DataManager::Instance().playerData.eventIdHasClaim.push_back(mission.id);
    if (claimBtn) claimBtn->gameObject().SetActive(false);
    Ultils::SetShown(checkIcon, true);
    Trace::Emit("event_claim", {{"season", season}, {"mission", mission.id}, {"reward", RewardTrace(mission)}});
}

void EventUI::Deliver(const BaseEventData& mission) {
    UIController* ui = UIController::Current();
    if (mission.rewardType == RewardType::Coin) {
        int amount = FirstReward(mission);
        // The coins leave from the row's check mark (where the claim button was), drawn over the
        // screen rather than inside the list's mask.
        GameObject* origin = coinOrigin ? coinOrigin : checkIcon;
        if (ui && origin) {
            // The shared origin has to be moved to this row before each payment; the check mark
            // already sits in the row.
            if (origin != checkIcon && claimBtn) PlaceOver(*origin, claimBtn->gameObject());
            ui->AddGold(origin->transform(), amount);
        } else {
            // With no controller or starting point the gold is added at once, without flying
            // coins.
            DataManager::Instance().SetGold(DataManager::Instance().Gold() + amount);
        }
        return;
    }
    if (!IsSkin(mission.rewardType)) return;
    const ItemData* item = RewardItem(mission);
    if (!item) {
        Log::Error(fmt::format("event mission {}: no catalogue item {}, nothing given", mission.id, FirstReward(mission)));
        return;
    }
    if (ui && ui->rewardPanel) ui->rewardPanel->Show(*item);
}

// Gives "gold 50" for 50 coins, the item's name for a skin, "?" for a skin the catalogue lacks and
// "nothing" for other reward types.
std::string EventUI::RewardTrace(const BaseEventData& mission) {
    if (mission.rewardType == RewardType::Coin) return fmt::format("gold {}", FirstReward(mission));
    if (const ItemData* item = RewardItem(mission)) return item->name;
    return IsSkin(mission.rewardType) ? "?" : "nothing";
}

// The mission's type makes no difference: the button closes the event screen, whose Hide returns
// to the home screen.
void EventUI::OnBtnGoClicked(EventType) {
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    if (UIController* ui = UIController::Current(); ui && ui->eventPanel) ui->eventPanel->Hide();
}
