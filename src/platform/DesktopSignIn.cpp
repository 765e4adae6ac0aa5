/*
 * Obtains an anonymous user with one POST and keeps its id and token in the preferences.
 * SignInAnonymously sends the request, Finish checks the answer through ReadUser and stores the
 * user, and CurrentUser reads it back from the store on each call, so no copy is held in memory.
 * The same id and token checks guard both the answer and the stored values.
 */
#include "platform/DesktopSignIn.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/net/WebRequest.h"

namespace platform {

DesktopSignIn::DesktopSignIn(Store preferences, std::function<std::string()> url)
    : preferences_(std::move(preferences)), url_(std::move(url)) {}

// Wraps the reference in a function, so the rest of the class works with one kind of store.
DesktopSignIn::DesktopSignIn(engine::Preferences& preferences, std::function<std::string()> url)
    : DesktopSignIn([&preferences]() -> engine::Preferences& { return preferences; }, std::move(url)) {}

std::optional<SignedInUser> DesktopSignIn::CurrentUser() const {
    engine::Preferences& store = preferences_();
    if (!store.HasKey(kUserIdKey)) return std::nullopt;
    SignedInUser user{store.GetString(kUserIdKey), store.GetString(kTokenKey)};
    if (!IsUserId(user.uid) || !IsToken(user.token)) return std::nullopt;  // unreadable: a new user is made
    return user;
}

std::optional<SignedInUser> DesktopSignIn::ReadUser(const std::string& body) {
    // Parsing without exceptions turns a malformed body into a non-object, which counts as no
    // user.
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    auto uid = answer.find("uid");
    auto token = answer.find("token");
    if (uid == answer.end() || token == answer.end() || !uid->is_string() || !token->is_string()) return std::nullopt;
    SignedInUser user{uid->get<std::string>(), token->get<std::string>()};
    if (!IsUserId(user.uid) || !IsToken(user.token)) return std::nullopt;
    return user;
}

engine::Pending<SignInResult> DesktopSignIn::SignInAnonymously() {
    // A call during a running sign-in gets that sign-in's result, so two callers cause one request
    // and one user.
    if (signingIn_) return *signingIn_;
    engine::Pending<SignInResult> pending;
    // Set before sending, so the reset in the callback can only come after it.
    signingIn_ = pending;
    engine::WebRequest request;
    request.method = "POST";
    request.url = url_();
    std::weak_ptr<int> alive = lifetime_;
    request.Send().OnComplete([this, alive, pending](const engine::WebResponse& answer) {
        if (alive.expired()) return;
        // Cleared before completing, so a callback can start a new sign-in instead of being handed
        // the finished one. Finish runs before Complete, so CurrentUser already finds the new user
        // in the callback.
        signingIn_.reset();
        pending.Complete(Finish(answer));
    });
    return pending;
}

SignInResult DesktopSignIn::Finish(const engine::WebResponse& answer) {
    SignInResult result;
    if (!answer.IsSuccess()) {
        // An error text from the request goes first; without one, a status of 503 reads "the
        // services answered 503".
        result.error = answer.error.empty() ? fmt::format("the services answered {}", answer.status) : answer.error;
        return result;
    }
    std::optional<SignedInUser> user = ReadUser(answer.body);
    if (!user) {
        result.error = "the services' answer holds no usable user";
        return result;
    }
    engine::Preferences& store = preferences_();
    store.SetString(kUserIdKey, user->uid);
    store.SetString(kTokenKey, user->token);
    // A failed save only warns; the sign-in still succeeds with the user it received.
    if (!store.Save()) engine::Log::Warning("sign-in: the user could not be kept; the next start signs in again");
    result.outcome = SignInOutcome::Succeeded;
    result.user = std::move(user);
    return result;
}

void DesktopSignIn::SignOut() {
    engine::Preferences& store = preferences_();
    store.DeleteKey(kUserIdKey);
    store.DeleteKey(kTokenKey);
    store.Save();
}

}  // namespace platform
