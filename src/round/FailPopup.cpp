/*
 * Takes a lost run to its end through a chain of sequences. Show starts the countdown while the
 * continue is unused, and otherwise the closing sequence directly. The countdown and the close
 * button both lead to FinishRun, which has the GameController return the tower and starts
 * DelayClosePopup from its callback. That sequence records the scores, then hands over to the
 * reward panel or reloads the scene. An earned rewarded ad leaves this path through OnContinue.
 */
#include "round/FailPopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/FillImage.h"
#include "round/GameController.h"
#include "engine/Trace.h"
#include "round/RoundLinks.h"
#include "round/SeasonMusic.h"

using namespace engine;

namespace {
void RequestInterstitial() {
    AdsGate::Current().ShowInterstitial([](bool shown) {
        engine::Trace::Emit("ad", {{"format", "interstitial"}, {"shown", shown}});
    });
}
}  // namespace

void FailPopup::SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A button without a parent stands in for its own group, and null passes through because SetShown
// ignores it.
GameObject* FailPopup::Group(GameObject* button) {
    if (!button) return nullptr;
    Transform* parent = button->transform().parent();
    return parent ? &parent->gameObject() : button;
}

bool FailPopup::IsShowing() const { return gameObject().activeSelf(); }

void FailPopup::Show() {
    gameObject().SetActive(true);
    if (!GameController::Instance()->hasContinue) {
        StartSequence(CdTimeContinue());
        return;
    }
    SetShown(Group(continueBtn), false);
    // Nothing to decline: a tap on close here would finish the run a second time.
    SetShown(Group(closeBtn), false);
    StartSequence(DelayClosePopup());
}

// Hiding the popup's object ends its sequences too.
void FailPopup::Hide() { gameObject().SetActive(false); }

Sequence FailPopup::CdTimeContinue() {
    SetShown(closeBtn, false);
    SetShown(failTitle, false);
    float remaining = 5;
    bool closeShown = false;
    co_await Wait::NextFrame();
    while (true) {
        remaining -= Time::deltaTime();
        if (cdTimeImg) cdTimeImg->fillAmount = remaining / 5;
        // The close button appears once two of the five seconds have gone; closeShown keeps this
        // to one time.
        if (!closeShown && remaining <= 3) {
            closeShown = true;
            SetShown(closeBtn, true);
        }
        if (remaining <= 0) break;
        co_await Wait::NextFrame();
    }
    FinishRun();
}

void FailPopup::OnBtnContinueClicked() {
    RoundLinks::Current().PlayOneShot("10_ButtonTap");
    // The popup may be gone when the ad answers, so the callback holds a Ref and tests it before
    // use.
    Ref<FailPopup> self(this);
    AdsGate::Current().ShowRewarded([self](bool earned) {
        engine::Trace::Emit("ad", {{"format", "rewarded"}, {"shown", earned}});
        FailPopup* popup = self.Get();
        if (!earned || !popup) return;
        RoundLinks::Current().PlayOneShot("10_ButtonTap");
        GameController::Instance()->OnContinue();
        popup->Hide();
    });
}

void FailPopup::OnBtnCloseClicked() {
    RoundLinks::Current().PlayOneShot("10_ButtonTap");
    // Ends the countdown, which would otherwise reach zero and call FinishRun a second time.
    StopAllSequences();
    FinishRun();
}

void FailPopup::FinishRun() {
    SetShown(Group(closeBtn), false);
    // The offer is over: no continue while the tower goes back.
    SetShown(Group(continueBtn), false);
    RequestInterstitial();
    Ref<FailPopup> self(this);
    GameController::Instance()->OnFinishGame([self] {
        if (FailPopup* popup = self.Get()) popup->StartSequence(popup->DelayClosePopup());
    });
}

Sequence FailPopup::DelayClosePopup() {
    GameController& controller = *GameController::Instance();
    DataManager& data = *controller.dataManager;
    RoundLinks& links = RoundLinks::Current();
    links.PlayOneShot("Lose_SFX");
    data.TrackGameEvent(EventType::TotalScore, controller.score);
    data.TrackGameEvent(EventType::HighScore, controller.score);
    // RecordScore comes before TraceRunEnd so that the trace reports the updated best and total.
    controller.RecordScore();
    controller.TraceRunEnd();
    co_await Wait::Seconds(0.5f);

    if (controller.skinReward && controller.skinReward->id != 0 && links.showRewardPanel) {
        ItemData reward = *controller.skinReward;
        Hide();
        links.showRewardPanel(reward);
        co_return;
    }
    links.PlayMusic(SeasonMusic::ClipName(data.halloweenEndTime, data.christmasEndTime, data.Now()), true);
    links.ShowTransition([] { SceneManager::LoadScene("Gameplay"); });
    Hide();
}
