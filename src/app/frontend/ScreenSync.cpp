/*
 * Reads the engine's screen values afresh on each call and keeps nothing itself, so a repeated
 * call without a change writes the same values.
 */
#include "app/frontend/ScreenSync.h"

#include "engine/render/Screen.h"
#include "engine/ui/ScreenMetrics.h"

namespace frontend {

void ScreenSync::ToInterface() {
    engine::ui::ScreenMetrics::SetSize(engine::Screen::width(), engine::Screen::height());
    engine::ScreenRect safe = engine::Screen::safeArea();
    engine::ui::ScreenMetrics::SetSafeArea({safe.x, safe.y, safe.width, safe.height});
}

}  // namespace frontend
