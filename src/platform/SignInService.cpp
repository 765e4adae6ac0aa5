/*
 * Checks the form of user ids and tokens, and keeps the one sign-in service of the process,
 * building a desktop one on the first request when none was installed.
 */
#include "platform/SignInService.h"

#include "engine/storage/Preferences.h"
#include "platform/DesktopSignIn.h"
#include "platform/Settings.h"

namespace platform {

namespace {

constexpr std::size_t kMaxUserIdLength = 64;
constexpr std::size_t kMaxTokenLength = 512;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::shared_ptr<SignInService>& SignInServiceSlot() {
    static std::shared_ptr<SignInService> service;
    return service;
}

}  // namespace

bool SignInService::IsUserId(const std::string& uid) {
    if (uid.empty() || uid.size() > kMaxUserIdLength) return false;
    for (char c : uid) {
        if (!IsLetterOrDigit(c)) return false;
    }
    return true;
}

bool SignInService::IsToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenLength) return false;
    for (char c : token) {
        // Bytes above 127 are refused either way: a signed char makes them negative, an unsigned
        // one puts them past '~'.
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

SignInService& SignInService::Installed() {
    auto& service = SignInServiceSlot();
    if (!service) {
        // The spelled-out return type keeps the first lambda returning a reference; a deduced one
        // would be a copy. The address is worked out whenever the second lambda runs.
        service = std::make_shared<DesktopSignIn>([]() -> engine::Preferences& { return engine::Preferences::Shared(); },
                                                  [] { return Settings::Shared().SignInUrl(); });
    }
    return *service;
}

void SignInService::Install(std::shared_ptr<SignInService> service) { SignInServiceSlot() = std::move(service); }

}  // namespace platform
