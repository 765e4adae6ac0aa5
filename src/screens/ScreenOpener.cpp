#include "screens/ScreenOpener.h"

#include "engine/GameObject.h"
#include "screens/Screens.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TutPanel.h"
#include "ui/UIController.h"

void ScreenOpener::Update() {
    UIController* ui = UIController::Current();
    if (!ui || !ui->homeScreenPanel || !ui->homeScreenPanel->IsShowing()) return;
    if (++shownFrames_ < settleFrames) return;
    // A real tap on the door is a press, and a press dismisses the first-run tutorial.
    if (ui->tutPanel && ui->tutPanel->IsShowing()) ui->tutPanel->Hide();
    Screens::Open(screen);
    engine::Destroy(&gameObject());
}
