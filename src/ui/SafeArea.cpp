/*
 * Fits a panel between the bottom and top of the safe area by changing its vertical anchors.
 * Refresh runs on enable and then every frame, and returns early while the result equals the last
 * one.
 */
#include "ui/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMetrics.h"
#include "ui/AdsLinks.h"

using namespace engine;

void SafeArea::OnEnable() {
    panel = &ui::RectTransform::Of(gameObject());
    Refresh();
}

void SafeArea::Update() { Refresh(); }

void SafeArea::Refresh() {
    if (!panel) return;
    float width = static_cast<float>(ui::ScreenMetrics::width());
    float height = static_cast<float>(ui::ScreenMetrics::height());
    bool banner = AdsLinks::Current().IsBannerShown();
    // Raising y and shrinking the height by the same amount keeps the top edge in place: a width
    // of 1080 with num 6 lifts the bottom by 180.
    lastOffsetArea = banner ? ui::Rect{0, width / num, 0, -width / num} : ui::Rect{};
    ui::Rect area = ui::ScreenMetrics::safeArea();
    ui::Rect target{area.x + lastOffsetArea.x, area.y + lastOffsetArea.y, area.width + lastOffsetArea.width,
                    area.height + lastOffsetArea.height};
    ScreenOrientation orientation = Screen::orientation();
    if (target == lastSafeArea && orientation == lastScreenOrientation) return;
    lastSafeArea = target;
    lastScreenOrientation = orientation;
    if (height <= 0) return;
    Vec2 min = panel->anchorMin();
    Vec2 max = panel->anchorMax();
    // Anchors are fractions of the screen height, so a bottom at 180 of 1920 becomes 0.09375. The
    // horizontal anchors are kept.
    panel->SetAnchors({min.x, target.y / height}, {max.x, (target.y + target.height) / height});
    ++applyCount_;
}
