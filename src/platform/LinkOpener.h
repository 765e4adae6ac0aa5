#pragma once
#include <memory>
#include <string>

namespace platform {

// Opens links (web pages, store pages, files) with whatever the system uses for them.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False, with a log line, when nothing could open it.
    virtual bool Open(const std::string& url) = 0;

    // The opener the game uses; SDL's when none was installed.
    static LinkOpener& Installed();
    static void Install(std::shared_ptr<LinkOpener> opener);

    // "file://" and the absolute path, with the characters a URL cannot hold escaped.
    static std::string FileUrl(const std::string& path);
};

}  // namespace platform
