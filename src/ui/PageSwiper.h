#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Scrollbar;
}  // namespace ui
}  // namespace engine

// Snaps a horizontal scroll view to whole pages: the pages are the active children of its own
// object (the scroll content). A drag moves at most one page, in the direction the view was
// dragged; between drags the view eases onto its page. Page dots, next/previous buttons, and on
// desktop the arrow keys and the mouse wheel turn pages too.
class PageSwiper : public engine::Component {
public:
    engine::ui::Scrollbar* scrollBar = nullptr;  // scene: the view's horizontal bar, 0 first page .. 1 last
    engine::ui::Button* nextBtn = nullptr;       // scene; optional
    engine::ui::Button* prevBtn = nullptr;       // scene; optional
    std::vector<float> pos;                      // the snap value of each page
    int possisi = 0;                             // the current page
    std::vector<engine::ui::Image*> listPoint;   // the page dots
    engine::ui::SpritePtr selectedPoint;         // scene
    engine::ui::SpritePtr basePoint;             // scene
    engine::GameObject* pagePointTransform = nullptr;  // scene: holds the page dots
    float startValue = 0;                        // scroll value where the last drag began
    float endValue = 0;                          // and where it ended
    float easeShare = 0.15f;                     // of the remaining way, each frame
    float wheelPause = 0.25f;                    // seconds after a wheel turn in which the wheel rests

    void Awake() override;
    void Start() override;
    void Update() override;

    // Recounts pages and dots and returns to the first page.
    void OnUpdateTab();
    void Next();
    void Prev();
    void SetActiveNextPrevBtn();
    void ResetValue();

    int pageCount() const { return static_cast<int>(pos.size()); }
    // The snap value of page i of n pages; a single page sits at 0.
    static float SnapValue(int i, int n);
    // Where a released drag goes from page current of n: one page in the drag's direction, if any.
    static int PageAfterDrag(int current, int n, float startValue, float endValue);

private:
    int ActivePageCount() const;
    float ScrollValue() const;
    void SetScrollValue(float value);
    void RefreshDots();
    void ReadDesktopKeys();

    float wheelQuietUntil_ = 0;
};
