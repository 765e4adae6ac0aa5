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
    // url is asked afresh at every sign-in (the settings may change until then).
    DesktopSignIn(engine::Preferences& preferences, std::function<std::string()> url);

    std::optional<SignedInUser> CurrentUser() const override { return user_; }
    engine::Pending<SignInResult> SignInAnonymously() override;
    void SignOut() override;

    // Preference keys of the kept user.
    static constexpr const char* kUserIdKey = "platform.signIn.uid";
    static constexpr const char* kTokenKey = "platform.signIn.token";

    // The user of an answer; none when it is not one.
    static std::optional<SignedInUser> ReadUser(const std::string& body);

private:
    void LoadUser();
    SignInResult Finish(const engine::WebResponse& answer);

    engine::Preferences& preferences_;
    std::function<std::string()> url_;
    std::optional<SignedInUser> user_;
    std::optional<engine::Pending<SignInResult>> signingIn_;  // one sign-in at a time
    std::shared_ptr<int> lifetime_ = std::make_shared<int>();  // answers after destruction are dropped
};

}  // namespace platform
