/*
 * Holds the one share sheet of the process, creating a desktop sheet on the first request if none
 * was installed, and turns share results into text.
 */
#include "platform/ShareSheet.h"

#include "platform/DesktopShareSheet.h"

namespace platform {

namespace {
std::shared_ptr<ShareSheet>& ShareSheetSlot() {
    static std::shared_ptr<ShareSheet> sheet;
    return sheet;
}
}  // namespace

ShareSheet& ShareSheet::Installed() {
    auto& sheet = ShareSheetSlot();
    if (!sheet) sheet = std::make_shared<DesktopShareSheet>(true);
    return *sheet;
}

// Installing null empties the slot, so the next Installed() builds the desktop sheet again.
void ShareSheet::Install(std::shared_ptr<ShareSheet> sheet) { ShareSheetSlot() = std::move(sheet); }

const char* ToText(ShareResult result) {
    switch (result) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    default: return "Unknown";
    }
}

}  // namespace platform
