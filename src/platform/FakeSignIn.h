#pragma once
#include "platform/SignInService.h"

namespace platform {

// A sign-in double for tests: the next sign-in's outcome is chosen; completions come on the next frame.
class FakeSignIn : public SignInService {
public:
    std::optional<SignedInUser> currentUser;
    SignInOutcome nextOutcome = SignInOutcome::Succeeded;
    std::string nextError = "the network is down";
    SignedInUser nextUser{"FakeUser00000000000000000001", "fake-token"};
    int signInCalls = 0;
    int signOutCalls = 0;

    std::optional<SignedInUser> CurrentUser() const override { return currentUser; }
    engine::Pending<SignInResult> SignInAnonymously() override;
    void SignOut() override;
};

}  // namespace platform
