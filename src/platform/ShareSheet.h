#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

// What is handed to the share sheet.
struct ShareRequest {
    std::string filePath;  // an image to attach; empty: none
    std::string subject;
    std::string text;
    std::string url;
};

enum class ShareResult { Unknown, Shared, NotShared };

const char* ToText(ShareResult result);

// The phone's share sheet: the player picks where the request goes; the answer comes back later
// with the target chosen (empty when none).
class ShareSheet {
public:
    using Callback = std::function<void(ShareResult result, const std::string& target)>;

    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request, Callback done) = 0;

    // The sheet the game uses; the desktop one when none was installed.
    static ShareSheet& Installed();
    static void Install(std::shared_ptr<ShareSheet> sheet);
};

}  // namespace platform
