/*
 * Opens a tab on a click: the previously selected tab is reset, the group records the new one, and
 * this tab's pages and dots are shown. The page swiper and the listeners come last, and only when
 * the tab has a group.
 */
#include "ui/TabBtn.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "ui/PageSwiper.h"
#include "ui/TabGroup.h"

using namespace engine;

namespace {
void SetShown(const std::vector<GameObject*>& objects, bool shown) {
    for (GameObject* object : objects) {
        if (object) object->SetActive(shown);
    }
}
}  // namespace

void TabBtn::Awake() { bg = GetComponent<ui::Image>(); }

void TabBtn::OnPointerClick(ui::PointerEventData&) {
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    Open();
}

void TabBtn::Open() {
    // The old tab goes first, so an object listed in both tabs ends up shown.
    if (tabGroup && tabGroup->tabSelected) tabGroup->tabSelected->ResetBtn();
    if (tabGroup) tabGroup->OnTabSelected(this);
    if (bg) bg->SetSprite(tabActiveImg);
    SetShown(tabTarget, true);
    SetShown(tabPointTarget, true);
    if (!tabGroup) return;
    // The swiper counts active children, so the pages must already be switched on here.
    if (tabGroup->pageSwiper) tabGroup->pageSwiper->OnUpdateTab();
    tabGroup->onTabOpened.Invoke(this);
}

void TabBtn::ResetBtn() {
    if (bg) bg->SetSprite(tabIdleImg);
    SetShown(tabTarget, false);
    SetShown(tabPointTarget, false);
}
