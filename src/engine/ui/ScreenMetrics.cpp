/*
 * Keeps the screen size and safe area in one shared state that all the static methods read and
 * write. Both ways of changing the size go through Resize, but adopting the renderer's size stops
 * having any effect once SetSize has been called.
 */
#include "engine/ui/ScreenMetrics.h"

namespace engine::ui {

namespace {
struct State {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    bool customSafeArea = false;
    bool sizeSet = false;
};
State& state() {
    static State s;
    return s;
}
// Sizes below 1 become 1. A custom safe area survives only if intersecting it with the new screen
// leaves it unchanged.
void Resize(int width, int height) {
    State& s = state();
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    Rect full{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (!s.customSafeArea || Rect::Intersect(s.safeArea, full) != s.safeArea) {
        s.safeArea = full;
        s.customSafeArea = false;
    }
}
}  // namespace

int ScreenMetrics::width() { return state().width; }
int ScreenMetrics::height() { return state().height; }
Rect ScreenMetrics::safeArea() { return state().safeArea; }
bool ScreenMetrics::sizeSet() { return state().sizeSet; }

void ScreenMetrics::SetSize(int width, int height) {
    Resize(width, height);
    state().sizeSet = true;
}

void ScreenMetrics::SetSafeArea(const Rect& area) {
    state().safeArea = area;
    state().customSafeArea = true;
}

void ScreenMetrics::AdoptRendererSize(int width, int height) {
    if (!state().sizeSet && (width != state().width || height != state().height)) Resize(width, height);
}

void ScreenMetrics::Reset() { state() = State{}; }

}  // namespace engine::ui
