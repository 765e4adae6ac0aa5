#pragma once
#include "platform/ShareSheet.h"

namespace platform {

// The desktop's share sheet: the text, the link and the image's path go on the clipboard and the
// image opens in the default viewer, for the player to paste or send on. With no desktop
// (headless) nothing is shared and the answer says so.
class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(bool desktopPresent) : desktopPresent_(desktopPresent) {}
    void Share(const ShareRequest& request, Callback done) override;

    // What goes on the clipboard: "text link" and, on the next line, the image's path.
    static std::string ClipboardText(const ShareRequest& request);

private:
    bool desktopPresent_;
};

}  // namespace platform
