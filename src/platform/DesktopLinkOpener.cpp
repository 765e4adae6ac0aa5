/*
 * Passes a link to SDL when a desktop is present; otherwise, or when SDL fails, it logs the link
 * and returns false.
 */
#include "platform/DesktopLinkOpener.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Log.h"

namespace platform {

bool DesktopLinkOpener::Open(const std::string& url) {
    if (!desktopPresent_) {
        engine::Log::Info(fmt::format("no desktop to open {} on", url));
        return false;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    engine::Log::Warning(fmt::format("cannot open {}: {}", url, SDL_GetError()));
    return false;
}

}  // namespace platform
