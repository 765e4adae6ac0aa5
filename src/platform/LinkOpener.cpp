/*
 * Holds the installed link opener, with a desktop one built on first use, and turns file paths
 * into file URLs.
 */
#include "platform/LinkOpener.h"

#include <cctype>
#include <filesystem>

#include <fmt/format.h>

#include "platform/DesktopLinkOpener.h"

namespace platform {

namespace {
std::shared_ptr<LinkOpener>& LinkOpenerSlot() {
    static std::shared_ptr<LinkOpener> opener;
    return opener;
}
}  // namespace

LinkOpener& LinkOpener::Installed() {
    auto& opener = LinkOpenerSlot();
    if (!opener) opener = std::make_shared<DesktopLinkOpener>(true);
    return *opener;
}

void LinkOpener::Install(std::shared_ptr<LinkOpener> opener) { LinkOpenerSlot() = std::move(opener); }

std::string LinkOpener::FileUrl(const std::string& path) {
    std::error_code error;
    std::string absolute = std::filesystem::absolute(path, error).string();
    std::string url = "file://";
    // Unsigned, because isalnum must not get a negative value and each byte must format as two hex
    // digits.
    for (unsigned char c : absolute) {
        bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        url += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return url;
}

}  // namespace platform
