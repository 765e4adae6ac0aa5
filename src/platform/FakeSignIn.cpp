/*
 * Answers sign-ins from preset fields and counts the calls; the outcome is fixed at the call but
 * delivered by a posted one.
 */
#include "platform/FakeSignIn.h"

#include "engine/MainThreadDispatcher.h"

namespace platform {

engine::Pending<SignInResult> FakeSignIn::SignInAnonymously() {
    ++signInCalls;
    SignInResult result;
    result.outcome = nextOutcome;
    if (nextOutcome == SignInOutcome::Succeeded) {
        result.user = nextUser;
    } else if (nextOutcome == SignInOutcome::Failed) {
        result.error = nextError;
    }
    engine::Pending<SignInResult> pending;
    engine::MainThreadDispatcher::Post([this, pending, result] {
        // Until this runs CurrentUser gives the old user; a result without a user leaves it
        // unchanged.
        if (result.user) currentUser = result.user;
        pending.Complete(result);
    });
    return pending;
}

void FakeSignIn::SignOut() {
    ++signOutCalls;
    currentUser.reset();
}

}  // namespace platform
