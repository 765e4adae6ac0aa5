#pragma once
#include <string>

#include "platform/ShareSheet.h"

namespace platform {

// The desktop's share sheet: the text, the link and the image's path go on the clipboard and the
// image opens in the default viewer, for the player to paste or send on. With no desktop
// (headless) nothing is shared and the answer says so. Like a phone's sheet it answers a moment
// later (answerDelay, real seconds), so the picture being shared stays in view meanwhile.
class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(bool desktopPresent, float answerDelay = 1.2f)
        : desktopPresent_(desktopPresent), answerDelay_(answerDelay) {}
    void Share(const ShareRequest& request, Callback done) override;

    // What goes on the clipboard: "text link" and, on the next line, the image's path.
    static std::string ClipboardText(const ShareRequest& request);

private:
    void Answer(Callback done, ShareResult result, std::string target) const;

    bool desktopPresent_;
    float answerDelay_;
};

}  // namespace platform
