#pragma once
#include <string>
#include <vector>

#include "platform/ads/NativeAdPlugin.h"

namespace platform {

// A plug-in double for tests: keeps every call; the test sends the messages itself.
class RecordingNativeAdPlugin : public NativeAdPlugin {
public:
    struct Invocation {
        std::string method;
        std::vector<PluginArgument> arguments;
    };
    std::vector<Invocation> calls;

    void Call(const std::string& method, const std::vector<PluginArgument>& arguments = {}) override {
        calls.push_back({method, arguments});
    }
    // Delivers a message as the plug-in would.
    void Answer(const std::string& handler, const std::string& message) const { Send(handler, message); }

    int Count(const std::string& method) const {
        int count = 0;
        for (auto& call : calls) count += call.method == method;
        return count;
    }
    const Invocation* Last(const std::string& method) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->method == method) return &*it;
        }
        return nullptr;
    }
};

}  // namespace platform
