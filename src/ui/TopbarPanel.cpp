/*
 * Shows the gold total and the level numbers from the data manager. Start fills the texts and
 * subscribes to gold changes, and OnDestroy ends the subscription; the level texts are written
 * just once.
 */
#include "ui/TopbarPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"

void TopbarPanel::Awake() {
    if (goldBtn) goldBtn->onClick.AddListener([] { RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP); });
}

void TopbarPanel::Start() {
    DataManager& data = DataManager::Instance();
    dataManager_ = &data;
    OnGoldChange();
    goldListener_ = data.onGoldChange.Add([this] { OnGoldChange(); });
    // CurLevel counts from 0: at 0 the two texts read 1 and 2.
    if (curLevelTxt) curLevelTxt->SetText(std::to_string(data.CurLevel() + 1));
    if (nextLevelTxt) nextLevelTxt->SetText(std::to_string(data.CurLevel() + 2));
}

void TopbarPanel::OnDestroy() {
    // The listener captures this panel, so it must not outlive it. An id of 0 means that nothing
    // was registered.
    if (DataManager* data = dataManager_.Get(); data && goldListener_) data->onGoldChange.Remove(goldListener_);
    goldListener_ = 0;
}

void TopbarPanel::OnGoldChange() {
    if (goldTxt) goldTxt->SetText(std::to_string(DataManager::Instance().Gold()));
}
