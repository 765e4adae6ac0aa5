/*
 * Works through the screen table one entry at a time, building each hidden panel and its textures
 * within a time budget. The position survives between calls, so the caller repeats Make until it
 * returns false.
 */
#include "screens/ScreenArtAhead.h"

#include "engine/GameObject.h"
#include "engine/TextureBudget.h"
#include "engine/ui/ArtAhead.h"
#include "engine/ui/RectTransform.h"
#include "screens/Screens.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/PopOnEnable.h"
#include "ui/UIController.h"

float ScreenArtAhead::AppearScale(const engine::GameObject& object) {
    const auto* pop = object.GetComponent<PopOnEnable>();
    return pop && pop->enabled() ? pop->fromScale : 1.f;
}

bool ScreenArtAhead::Make(engine::Renderer& renderer, double seconds) {
    UIController* ui = UIController::Current();
    // Another interface has panels of its own, so the table starts over.
    if (ui_.Get() != ui) {
        ui_.Reset(ui);
        next_ = 0;
    }
    const std::vector<ScreenEntry>& screens = Screens::All();
    if (!ui || next_ >= screens.size()) return false;
    // Only an idle home screen: a screen or a run on top has frames of its own to draw.
    if (!ui->homeScreenPanel || !ui->homeScreenPanel->IsShowing()) return true;
    engine::TextureBudget::Open(seconds);
    while (next_ < screens.size()) {
        const ScreenEntry& entry = screens[next_];
        // Entries without a door, such as "rate" and "age", give null here and are passed over.
        BasePanel* panel = entry.door && entry.build ? entry.panel(*ui) : nullptr;
        if (panel && !panel->IsShowing()) {
            panel->BuildAhead();
            engine::ui::ArtAhead::Make(engine::ui::RectTransform::Of(panel->gameObject()), renderer, AppearScale);
            // Leaving before the increment keeps next_ on this screen, so the next call resumes
            // it.
            if (engine::TextureBudget::skipped()) break;  // the budget ran out: this screen again next time
        }
        ++next_;
    }
    engine::TextureBudget::Close();
    return next_ < screens.size();
}
