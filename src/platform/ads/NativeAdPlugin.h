#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One argument of a plug-in call.
using PluginArgument = std::variant<int, float, bool, std::string>;

// The maker's native-ad plug-in: called by method name, it answers with one-string messages to
// named handlers of its receiver, on the main thread and never from inside the call.
class NativeAdPlugin {
public:
    using MessageReceiver = std::function<void(const std::string& handler, const std::string& message)>;

    virtual ~NativeAdPlugin() = default;

    virtual void Call(const std::string& method, const std::vector<PluginArgument>& arguments = {}) = 0;
    void SetMessageReceiver(MessageReceiver receiver) { receiver_ = std::move(receiver); }

    // The plug-in of this platform, or null where there is none. The house stand-in unless a
    // factory was installed.
    static std::shared_ptr<NativeAdPlugin> Create();
    using Factory = std::function<std::shared_ptr<NativeAdPlugin>()>;
    static void InstallFactory(Factory factory);

protected:
    void Send(const std::string& handler, const std::string& message) const {
        if (receiver_) receiver_(handler, message);
    }

private:
    MessageReceiver receiver_;
};

}  // namespace platform
