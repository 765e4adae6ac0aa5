#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/net/WebRequest.h"
#include "engine/storage/Preferences.h"
#include "platform/SignInService.h"

namespace platform {

// Anonymous sign-in against the services' POST /v1/auth/anonymous, which answers
// {"uid": ..., "token": ...}. The user is kept in the preferences store, so the next start finds it.
class DesktopSignIn : public SignInService {
public:
    using Store = std::function<engine::Preferences&()>;

    // The store and the url are asked afresh at every use (the settings may change until then).
    DesktopSignIn(Store preferences, std::function<std::string()> url);
    // Over one store that outlives this service.
    DesktopSignIn(engine::Preferences& preferences, std::function<std::string()> url);

    std::optional<SignedInUser> CurrentUser() const override;
    engine::Pending<SignInResult> SignInAnonymously() override;
    void SignOut() override;

    // Preference keys of the kept user.
    static constexpr const char* kUserIdKey = "platform.signIn.uid";
    static constexpr const char* kTokenKey = "platform.signIn.token";

    // The user of an answer; none when it is not one.
    static std::optional<SignedInUser> ReadUser(const std::string& body);

private:
    SignInResult Finish(const engine::WebResponse& answer);

    Store preferences_;
    std::function<std::string()> url_;
    std::optional<engine::Pending<SignInResult>> signingIn_;  // one sign-in at a time
    std::shared_ptr<int> lifetime_ = std::make_shared<int>();  // answers after destruction are dropped
};

}  // namespace platform
