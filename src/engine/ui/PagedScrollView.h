#pragma once
#include <deque>
#include <utility>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

class ScrollRect;

// Turns a horizontal scroll rect on the same object into pages: the content's active children,
// each as wide as the view (a horizontal layout with a size fitter gives that). A released drag
// snaps to the nearest page, or to the next one in the direction of a flick.
class PagedScrollView : public Component, public DragHandler {
public:
    float snapRate = 12;        // 1/s: how fast the view eases onto its page
    float flickSpeed = 800;     // screen pixels/s: a release faster than this turns one page
    Signal<int> onPageChanged;  // the new page index

    int pageCount() const;
    int currentPage() const { return page_; }
    // Moves to a page (clamped); animate false jumps there at once.
    void SetPage(int page, bool animate = true);
    void Next() { SetPage(page_ + 1); }
    void Prev() { SetPage(page_ - 1); }
    // The normalized horizontal position of a page.
    float PagePosition(int page) const;

    void Awake() override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    ScrollRect* scroll() const;

    void Sample(float x);
    float ReleaseSpeed(float x);

    std::deque<std::pair<float, float>> samples_;  // (real time, pointer x) over the last moments
    float pointerX_ = 0;
    int page_ = 0;
    int dragStartPage_ = 0;
    bool dragging_ = false;
    bool snapping_ = false;
};

}  // namespace engine::ui
