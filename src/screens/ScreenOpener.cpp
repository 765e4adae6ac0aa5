#include "screens/ScreenOpener.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "screens/Screens.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TutPanel.h"
#include "ui/UIController.h"

std::vector<std::string> ScreenOpener::Split(const std::string& value) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        names.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

void ScreenOpener::Update() {
    UIController* ui = UIController::Current();
    std::vector<std::string> names = Split(screen);
    if (heldSeconds_ >= 0) {
        heldSeconds_ += engine::Time::unscaledDeltaTime();
        if (heldSeconds_ < holdSeconds) return;
        const ScreenEntry* entry = Screens::Find(names[next_ - 1]);
        BasePanel* panel = entry && ui ? entry->panel(*ui) : nullptr;
        if (panel && panel->IsShowing()) panel->Hide();
        heldSeconds_ = -1;
        shownFrames_ = 0;
        homeSeconds_ = 0;
    }
    if (!ui || !ui->homeScreenPanel || !ui->homeScreenPanel->IsShowing()) return;
    homeSeconds_ += engine::Time::unscaledDeltaTime();
    // One screen opens as soon as the home screen has started; a list looks at home a while first.
    if (++shownFrames_ < settleFrames || (names.size() > 1 && homeSeconds_ < holdSeconds)) return;
    // A real tap on the door is a press, and a press dismisses the first-run tutorial.
    if (ui->tutPanel && ui->tutPanel->IsShowing()) ui->tutPanel->Hide();
    Screens::Open(names[next_++]);
    if (next_ < names.size()) {
        heldSeconds_ = 0;
        return;
    }
    engine::Destroy(&gameObject());
}
