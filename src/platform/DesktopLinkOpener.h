#pragma once
#include "platform/LinkOpener.h"

namespace platform {

// Links open with the desktop's default application (SDL's URL opener). A run with no desktop
// (headless) opens nothing and logs the link instead.
class DesktopLinkOpener : public LinkOpener {
public:
    explicit DesktopLinkOpener(bool desktopPresent) : desktopPresent_(desktopPresent) {}
    bool Open(const std::string& url) override;

private:
    bool desktopPresent_;
};

}  // namespace platform
