#include "screens/ScreenOpener.h"

#include "engine/GameObject.h"
#include "screens/Screens.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

void ScreenOpener::Update() {
    UIController* ui = UIController::Current();
    if (!ui || !ui->homeScreenPanel || !ui->homeScreenPanel->IsShowing()) return;
    if (++shownFrames_ < settleFrames) return;
    Screens::Open(screen);
    engine::Destroy(&gameObject());
}
