/*
 * Runs the seasonal event screen: it reads which season is on, draws the matching banner, backdrop
 * and countdown, and keeps one row per mission in step with the player record. Show and a season
 * change both go through Refresh, which sets the season flags first because Missions and
 * RefreshRows choose by them. From then on the CountDown sequence rewrites the label and refills
 * the rows until Hide stops it. Hide also brings the home screen back and tells it whether a
 * reward is still waiting.
 */
#include "screens/events/EventPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/events/EventUI.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

void EventPanel::Awake() {
    dataManager = &DataManager::Instance();
    if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

// The back key closes the screen, unless a reward is being presented over it.
void EventPanel::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    UIController* ui = UIController::Current();
    if (ui && ui->rewardPanel && ui->rewardPanel->IsShowing()) return;
    OnBtnCloseClicked();
}

void EventPanel::Show() {
    BasePanel::Show();
    if (UIController* ui = UIController::Current(); ui && ui->homeScreenPanel) ui->homeScreenPanel->Hide();
    Refresh();
}

void EventPanel::Refresh() {
    dataManager = &DataManager::Instance();
    halloween = dataManager->IsHalloweenActive();
    christmas = dataManager->IsChristmasActive();
    // With no season on, the target is a filler: isEvent is then false and CountDownLabel never
    // looks at it.
    std::int64_t target = halloween ? dataManager->halloweenEndTime
                          : christmas ? dataManager->christmasEndTime
                                      : dataManager->halloweenEndTime;
    SetCountDown(target, halloween || christmas);
    Ultils::SetShown(halloweenBanner, halloween);
    // Halloween wins when both seasons are on, here and in the choice of target, backdrop and
    // missions.
    Ultils::SetShown(christmasBanner, christmas && !halloween);
    if (background) background->SetSprite(halloween ? halloweenEventBG : christmasEventBG);
    Ultils::SetShown(eventTranform, halloween || christmas);
    Ultils::SetShown(noEventNotice, !halloween && !christmas);
    RefreshRows();
}

// Copies the missions as plain BaseEventData, so the rows handle both seasons alike. Outside
// Halloween it returns the Christmas list, even with no season on; Refresh hides the container in
// that case.
std::vector<BaseEventData> EventPanel::Missions() const {
    const PlayerData& record = dataManager->playerData;
    std::vector<BaseEventData> missions;
    if (halloween) {
        missions.assign(record.halloweenEventList.begin(), record.halloweenEventList.end());
    } else {
        missions.assign(record.christmasEventList.begin(), record.christmasEventList.end());
    }
    return missions;
}

void EventPanel::RefreshRows() {
    std::vector<BaseEventData> missions = Missions();
    std::string season = halloween ? "halloween" : christmas ? "christmas" : "";
    // Rows are built once and then reused. An empty mission list leaves events empty, so the next
    // refresh tries again.
    if (events.empty()) {
        if (!eventTranform || !eventTemplate) return;
        for (const BaseEventData& mission : missions) {
            GameObject* object = Instantiate(eventTemplate, eventTranform);
            auto* row = object ? object->GetComponent<EventUI>() : nullptr;
            if (!row) continue;
            row->season = season;
            row->coinOrigin = coinOrigin;
            row->SetData(mission);
            events.push_back(row);
        }
        return;
    }
    // Rows and missions are paired by index, so a list of another length is refused and the rows
    // keep what they last showed.
    if (events.size() != missions.size()) {
        Log::Error("Wrong Data");
        return;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        events[i]->season = season;
        events[i]->SetData(missions[i]);
    }
}

std::string EventPanel::CountDownLabel(std::int64_t target, std::int64_t now, bool isEvent) {
    if (!isEvent) return "Event has ended.";
    std::int64_t remaining = target - now;
    std::int64_t days = remaining / 86400;
    std::int64_t rest = remaining - days * 86400;
    std::int64_t hours = rest / 3600;
    // With 183840 s left, 2 days leave 11040, 3 hours leave 240, and 240 / 60 + 1 gives 5: the
    // label reads 2d 3h 5m.
    std::int64_t minutes = (rest - hours * 3600) / 60 + 1;  // rounded up
    // Rounding up may fill the hour, and the hour the day: 2d 23h 59m 30s reads 3d 0h 0m.
    if (minutes == 60) {
        minutes = 0;
        if (++hours == 24) {
            hours = 0;
            ++days;
        }
    }
    return fmt::format("Event ends in: {0}d {1}h {2}m", days, hours, minutes);
}

void EventPanel::SetCountDown(std::int64_t target, bool isEvent) {
    StopSequence(countDown_);
    // The label stays in view: players want to see how long the season still runs.
    if (countDownText) countDownText->SetText(CountDownLabel(target, dataManager->Now(), isEvent));
    countDown_ = StartSequence(CountDown(target, isEvent));
}

Sequence EventPanel::CountDown(std::int64_t target, bool isEvent) {
    while (true) {
        co_await Wait::Realtime(1);
        if (countDownText) countDownText->SetText(CountDownLabel(target, dataManager->Now(), isEvent));
        // The season may have ended meanwhile; the rows follow the record.
        bool wasOn = halloween || christmas;
        halloween = dataManager->IsHalloweenActive();
        christmas = dataManager->IsChristmasActive();
        // Refresh starts a countdown of its own through SetCountDown, so this one must end here.
        if ((halloween || christmas) != wasOn) {
            Refresh();
            co_return;
        }
        RefreshRows();
    }
}

// Works from the rows, not the record, so it is false until the rows have been made once.
bool EventPanel::CheckEventFinishCanClaim() const {
    return std::any_of(events.begin(), events.end(),
                       [](const EventUI* row) { return row->hasDoneEvent && !EventUI::IsClaimed(row->id); });
}

void EventPanel::OnBtnCloseClicked() {
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    Hide();
}

void EventPanel::Hide() {
    // Read before BasePanel::Hide closes the panel. Hiding a screen that was not open must not
    // bring up the home screen, but the event button's notice is still updated.
    bool wasShowing = IsShowing();
    StopSequence(countDown_);
    BasePanel::Hide();
    UIController* ui = UIController::Current();
    HomeScreenPanel* home = ui ? ui->homeScreenPanel : nullptr;
    if (!home) return;
    if (wasShowing) home->Show();
    home->SetNotifiEventBtn(CheckEventFinishCanClaim());
}
