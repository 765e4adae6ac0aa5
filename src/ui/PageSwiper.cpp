/*
 * Keeps a current page index and moves the scroll bar towards that page's value. OnUpdateTab
 * rebuilds the page and dot lists and must run again whenever the set of active pages changes.
 * Drags, buttons, keys and the wheel only change the index; Update then eases the view to it while
 * no press is held.
 */
#include "ui/PageSwiper.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"

using namespace engine;

// Spreads the pages evenly over 0 to 1: three pages sit at 0, 0.5 and 1. The check on n also
// avoids a division by zero.
float PageSwiper::SnapValue(int i, int n) { return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f; }

// Only the direction counts, not the distance: from page 0 of 3, a drag from 0 to 0.2 gives page
// 1. A press without scrolling, or a drag past either end, keeps the page.
int PageSwiper::PageAfterDrag(int current, int n, float startValue, float endValue) {
    if (endValue > startValue && current < n - 1) return current + 1;
    if (endValue < startValue && current > 0) return current - 1;
    return current;
}

// A tap on a button is a pointer release too: the dots follow at once.
void PageSwiper::Awake() {
    // Next and Prev update the buttons but not the dots, so each listener refreshes those itself.
    if (nextBtn) nextBtn->onClick.AddListener([this] {
        RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
        Next();
        RefreshDots();
    });
    if (prevBtn) prevBtn->onClick.AddListener([this] {
        RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
        Prev();
        RefreshDots();
    });
}

void PageSwiper::Start() { OnUpdateTab(); }

int PageSwiper::ActivePageCount() const {
    int count = 0;
    for (Transform* child : transform().children()) {
        if (child->gameObject().activeSelf()) ++count;
    }
    return count;
}

float PageSwiper::ScrollValue() const { return scrollBar ? scrollBar->value() : 0.f; }

void PageSwiper::SetScrollValue(float value) {
    if (scrollBar) scrollBar->SetValue(value);
}

void PageSwiper::OnUpdateTab() {
    // The size of pos is the page count that the calls below rely on, so it is set first. The
    // zeros are placeholders until the next Update fills in the snap values.
    pos.assign(static_cast<std::size_t>(ActivePageCount()), 0.f);
    SetScrollValue(0);
    possisi = 0;
    listPoint.clear();
    if (pagePointTransform) {
        for (Transform* child : pagePointTransform->transform().children()) {
            // Dots of hidden pages are left out, so that the index in listPoint matches the page
            // index.
            if (!child->gameObject().activeSelf()) continue;
            if (auto* dot = child->gameObject().GetComponent<ui::Image>()) listPoint.push_back(dot);
        }
    }
    RefreshDots();
    startValue = 0;
    endValue = 0;
    SetActiveNextPrevBtn();
}

void PageSwiper::Update() {
    int n = pageCount();
    for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i)] = SnapValue(i, n);

    if (Input::GetMouseButtonDown(0)) startValue = ScrollValue();
    if (Input::GetMouseButtonUp(0)) {
        endValue = ScrollValue();
        possisi = PageAfterDrag(possisi, n, startValue, endValue);
        RefreshDots();
        SetActiveNextPrevBtn();
    }
    // Keys are read even during a press, but the view moves to the new page only after the
    // release.
    ReadDesktopKeys();
    if (Input::GetMouseButton(0)) return;  // the view follows the finger
    if (possisi >= 0 && possisi < n) {
        float value = ScrollValue();
        // With a share of 0.15 a move from 0 to 0.5 goes to 0.075, then 0.13875, slowing as it
        // nears the page.
        SetScrollValue(value + (pos[static_cast<std::size_t>(possisi)] - value) * easeShare);
    }
}

// Arrow keys and the wheel turn one page each, dots and buttons following at once. A trackpad
// sends a stream of small wheel moves: one page per gesture, then a short pause.
void PageSwiper::ReadDesktopKeys() {
    Vec2 wheel = Input::mouseScrollDelta();
    float toward = wheel.x != 0 ? wheel.x : -wheel.y;  // wheel down or right: the next page
    if (toward != 0) {
        float now = Time::unscaledTime();
        // Moves inside the pause are dropped without extending it: after a turn at 10.0 s the
        // wheel works again from 10.25 s.
        if (now < wheelQuietUntil_) toward = 0;
        else wheelQuietUntil_ = now + wheelPause;
    }
    int before = possisi;
    if (Input::GetKeyDown(KeyCode::RightArrow) || toward > 0) Next();
    if (Input::GetKeyDown(KeyCode::LeftArrow) || toward < 0) Prev();
    if (possisi != before) RefreshDots();
}

void PageSwiper::RefreshDots() {
    for (std::size_t i = 0; i < listPoint.size() && static_cast<int>(i) < pageCount(); ++i) {
        listPoint[i]->SetSprite(static_cast<int>(i) == possisi ? selectedPoint : basePoint);
    }
}

void PageSwiper::Next() {
    // With no pages the limit is -1, so the index stays at 0.
    if (possisi < pageCount() - 1) ++possisi;
    SetActiveNextPrevBtn();
}

void PageSwiper::Prev() {
    if (possisi > 0) --possisi;
    SetActiveNextPrevBtn();
}

void PageSwiper::SetActiveNextPrevBtn() {
    if (nextBtn) nextBtn->gameObject().SetActive(possisi < pageCount() - 1);
    if (prevBtn) prevBtn->gameObject().SetActive(possisi > 0);
}

void PageSwiper::ResetValue() {
    startValue = 0;
    endValue = 0;
}
