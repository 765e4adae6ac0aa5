/*
 * Eases a horizontal scroll view onto a page once a drag ends. Drag events record the pointer,
 * LateUpdate samples it while the drag lasts, and OnEndDrag chooses a page from the scroll
 * position and the release speed. SetPage stores that target, and later LateUpdate calls move the
 * view there until snapping_ clears.
 */
#include "engine/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

ScrollRect* PagedScrollView::scroll() const { return GetComponent<ScrollRect>(); }

void PagedScrollView::Awake() {
    if (ScrollRect* view = scroll()) {
        view->vertical = false;
        view->inertia = false;  // the snap moves the content after a release
    }
}

int PagedScrollView::pageCount() const {
    ScrollRect* view = scroll();
    RectTransform* content = view ? view->content() : nullptr;
    if (!content) return 0;
    int count = 0;
    for (Transform* child : content->transform().children()) count += child->gameObject().activeSelf() ? 1 : 0;
    return count;
}

float PagedScrollView::PagePosition(int page) const {
    int count = pageCount();
    // Pages are spread evenly over 0 to 1: of 5 pages, page 2 sits at 0.5. A lone page would
    // divide by zero, so it gets 0.
    return count > 1 ? static_cast<float>(std::clamp(page, 0, count - 1)) / (count - 1) : 0.f;
}

void PagedScrollView::SetPage(int page, bool animate) {
    int count = pageCount();
    int target = count > 0 ? std::clamp(page, 0, count - 1) : 0;
    bool changed = target != page_;
    page_ = target;
    snapping_ = true;
    if (!animate) {
        if (ScrollRect* view = scroll()) view->SetHorizontalNormalizedPosition(PagePosition(page_));
        snapping_ = false;
    }
    if (changed) onPageChanged.Invoke(page_);
}

namespace {
constexpr float kFlickWindow = 0.05f;  // seconds of pointer movement a flick is judged on
}  // namespace

void PagedScrollView::Sample(float x) {
    float now = Time::unscaledTime();
    pointerX_ = x;
    // The trim below keeps one sample at or before the window's start. At time 1.00, samples from
    // 0.93, 0.94 and 0.96 lose only the first, so the speed still spans the whole window.
    samples_.emplace_back(now, x);
    while (samples_.size() > 1 && samples_[1].first <= now - kFlickWindow) samples_.pop_front();
}

float PagedScrollView::ReleaseSpeed(float x) {
    Sample(x);
    const auto& [oldTime, oldX] = samples_.front();
    float elapsed = Time::unscaledTime() - oldTime;
    return elapsed > 0 ? (x - oldX) / elapsed : 0.f;
}

void PagedScrollView::OnBeginDrag(PointerEventData& eventData) {
    dragging_ = true;
    snapping_ = false;
    dragStartPage_ = page_;
    samples_.clear();
    Sample(eventData.position.x);
}

void PagedScrollView::OnDrag(PointerEventData& eventData) { pointerX_ = eventData.position.x; }

void PagedScrollView::OnEndDrag(PointerEventData& eventData) {
    dragging_ = false;
    ScrollRect* view = scroll();
    int count = pageCount();
    if (!view || count == 0) return;
    float position = view->horizontalNormalizedPosition();
    int nearest = count > 1 ? static_cast<int>(std::lround(position * (count - 1))) : 0;
    float speed = ReleaseSpeed(eventData.position.x);
    // A flick counts only if the drag has not reached another page by itself. With 5 pages and a
    // drag from page 2, position 0.55 rounds to 2, and a speed of -900 turns to page 3. SetPage
    // clamps a step past either end.
    if (nearest == dragStartPage_ && std::abs(speed) > flickSpeed) nearest += speed < 0 ? 1 : -1;
    view->StopMovement();
    SetPage(nearest);
}

void PagedScrollView::LateUpdate() {
    // Sampling without waiting for a drag event lets a pointer held still before release bring the
    // speed down to zero.
    if (dragging_) Sample(pointerX_);
    ScrollRect* view = scroll();
    if (!view || dragging_ || !snapping_) return;
    float target = PagePosition(page_);
    float position = view->horizontalNormalizedPosition();
    float dt = Time::unscaledDeltaTime();
    // The exponential keeps the easing independent of frame rate: at snapRate 12 and 1/60 s, a
    // step covers about 18% of what remains.
    float next = position + (target - position) * (1 - std::exp(-snapRate * dt));
    if (std::abs(next - target) < 0.0005f) {
        next = target;
        snapping_ = false;
    }
    view->StopMovement();
    view->SetHorizontalNormalizedPosition(next);
}

}  // namespace engine::ui
