#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Signal.h"

class PageSwiper;
class TabBtn;

// Tab buttons of which one is selected at a time: the group's active TabBtn children, in
// hierarchy order, collected when the group is created.
class TabGroup : public engine::Component {
public:
    std::vector<TabBtn*> tabs;
    TabBtn* tabSelected = nullptr;  // none until the first click
    PageSwiper* pageSwiper = nullptr;   // scene: recounts its pages whenever a tab is opened; optional
    engine::ui::Signal<TabBtn*> onTabOpened;  // after a tab has been opened by a click

    void Awake() override;
    // Resets the tabs up to btn and makes it the selected one; an unknown btn resets every tab.
    void OnTabSelected(TabBtn* btn);
};
