/*
 * Waits until the home screen has been showing for settleFrames updates, then hides an open
 * tutorial, starts one challenge and destroys its own object.
 */
#include "screens/challenges/ChallengeStarter.h"

#include "engine/GameObject.h"
#include "screens/challenges/ChallengeButton.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TutPanel.h"
#include "ui/UIController.h"

void ChallengeStarter::Update() {
    UIController* ui = UIController::Current();
    if (!ui || !ui->homeScreenPanel || !ui->homeScreenPanel->IsShowing()) return;
    if (++shownFrames_ < settleFrames) return;
    if (ui->tutPanel && ui->tutPanel->IsShowing()) ui->tutPanel->Hide();
    ChallengeButton::StartChallenge(type, id);
    // Runs whether or not the challenge was refused, so there is just one attempt.
    engine::Destroy(&gameObject());
}
