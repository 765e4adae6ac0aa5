#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/net/Pending.h"

namespace platform {

// The anonymous identity the services know the player by. The token authorises writes of this
// user's documents; it is a secret and never logged.
struct SignedInUser {
    std::string uid;
    std::string token;
};

enum class SignInOutcome { Succeeded, Failed, Canceled };

struct SignInResult {
    SignInOutcome outcome = SignInOutcome::Failed;
    std::optional<SignedInUser> user;  // set when it succeeded
    std::string error;                 // why it failed
};

// The sign-in service: the current user kept on the device, anonymous sign-in, sign-out.
// Completions arrive on the main thread.
class SignInService {
public:
    virtual ~SignInService() = default;

    // The user kept from an earlier sign-in on this device, or none.
    virtual std::optional<SignedInUser> CurrentUser() const = 0;
    // Creates a new anonymous user and makes it the current one.
    virtual engine::Pending<SignInResult> SignInAnonymously() = 0;
    // Forgets the current user on this device.
    virtual void SignOut() = 0;

    // User ids are letters and digits (they travel in addresses); tokens are printable with no spaces
    // (they travel in a header).
    static bool IsUserId(const std::string& uid);
    static bool IsToken(const std::string& token);

    // The service the game uses; a desktop one over the services when none was installed.
    static SignInService& Installed();
    static void Install(std::shared_ptr<SignInService> service);
};

}  // namespace platform
