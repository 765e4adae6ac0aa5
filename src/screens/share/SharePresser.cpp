/*
 * Adds up unscaled time while the share popup is showing, then calls its Share and destroys the
 * whole object this component sits on.
 */
#include "screens/share/SharePresser.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "screens/share/SharePopup.h"
#include "ui/UIController.h"

void SharePresser::Update() {
    UIController* ui = UIController::Current();
    auto* popup = ui ? static_cast<SharePopup*>(ui->sharePopup) : nullptr;
    if (!popup || !popup->IsShowing()) return;
    shownFor_ += engine::Time::unscaledDeltaTime();
    if (shownFor_ < settleSeconds) return;
    popup->Share();
    engine::Destroy(&gameObject());
}
