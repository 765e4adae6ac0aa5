/*
 * Collects the tab buttons below it, gives each a link back to the group, and tracks which one is
 * selected.
 */
#include "ui/TabGroup.h"

#include "engine/GameObject.h"
#include "ui/TabBtn.h"

void TabGroup::Awake() {
    tabs.clear();
    for (TabBtn* tab : gameObject().GetComponentsInChildren<TabBtn>()) {
        tabs.push_back(tab);
        tab->tabGroup = this;
    }
}

void TabGroup::OnTabSelected(TabBtn* btn) {
    if (btn == tabSelected) return;
    for (TabBtn* tab : tabs) {
        if (tab == btn) {
            tabSelected = btn;
            return;
        }
        // Tabs after btn are not reached; TabBtn::Open has already reset the previously selected
        // one, wherever it stands.
        tab->ResetBtn();
    }
}
