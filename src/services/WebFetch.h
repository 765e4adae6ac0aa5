#pragma once
#include <string>

#include "engine/net/Pending.h"

// The plain web fetch of the shared utilities: never fails loudly.
class WebFetch {
public:
    // GET url; the body when the status is 200..298, the empty text on anything else (another
    // status, refused, unreachable, timed out, too long, malformed address). Completes on the main thread.
    static engine::Pending<std::string> GetHtml(const std::string& url);
};
