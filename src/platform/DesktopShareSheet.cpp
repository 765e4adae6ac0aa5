#include "platform/DesktopShareSheet.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Log.h"
#include "platform/LinkOpener.h"

namespace platform {

std::string DesktopShareSheet::ClipboardText(const ShareRequest& request) {
    std::string text = request.text;
    if (!request.url.empty()) text += (text.empty() ? "" : " ") + request.url;
    if (!request.filePath.empty()) text += "\n" + request.filePath;
    return text;
}

void DesktopShareSheet::Share(const ShareRequest& request, Callback done) {
    if (!desktopPresent_) {
        if (done) done(ShareResult::NotShared, "");
        return;
    }
    if (SDL_SetClipboardText(ClipboardText(request).c_str()) != 0) {
        engine::Log::Warning(fmt::format("share: the clipboard refused the text: {}", SDL_GetError()));
        if (done) done(ShareResult::NotShared, "");
        return;
    }
    bool viewer = !request.filePath.empty() && LinkOpener::Installed().Open(LinkOpener::FileUrl(request.filePath));
    if (done) done(ShareResult::Shared, viewer ? "clipboard and image viewer" : "clipboard");
}

}  // namespace platform
