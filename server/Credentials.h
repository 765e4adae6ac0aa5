#pragma once
#include <optional>
#include <string>

namespace services_server {

// User ids and secret tokens for anonymous sign-in, from the system's cryptographic random generator.
// Only the SHA-256 of a token is kept; tokens are 256 random bits, so a plain hash is enough to find the owner.
class Credentials {
public:
    static constexpr int userIdLength = 28;  // letters and digits
    static constexpr int tokenBytes = 32;    // written as 64 hex digits

    // None when the random generator fails (the caller answers a server error instead of a weak id).
    static std::optional<std::string> NewUserId();
    static std::optional<std::string> NewToken();
    // SHA-256 of the token as 64 lower-case hex digits.
    static std::string HashToken(const std::string& token);
    // A user id of the form we hand out: exactly 28 letters and digits.
    static bool IsUserId(const std::string& text);
    // The token of an "Authorization: Bearer <token>" header value; none when the value has another form.
    static std::optional<std::string> BearerToken(const std::string& headerValue);
};

}  // namespace services_server
