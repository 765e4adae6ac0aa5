/*
 * Makes random user ids and tokens, hashes tokens, and checks the ids and Authorization headers
 * that requests carry. NewToken writes a token as hex; when it comes back, BearerToken extracts it
 * and HashToken gives the form its owner is looked up by. No state is kept between calls, and the
 * checks judge form only, not whether the user exists.
 */
#include "server/Credentials.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <string_view>

namespace services_server {

namespace {

constexpr char letterAndDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// This is 62: sizeof also counts the terminating zero, which must not be drawn.
constexpr unsigned alphabetSize = sizeof(letterAndDigits) - 1;

std::string Hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0f]);
    }
    return text;
}

bool IsLetterOrDigit(char c) {
    // isalnum is undefined for negative values, which a plain char can hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<std::string> Credentials::NewUserId() {
    // Bytes at or above the largest multiple of the alphabet size are dropped, so every character is equally likely.
    constexpr unsigned usableLimit = 256 / alphabetSize * alphabetSize;
    std::string id;
    std::array<unsigned char, 64> bytes{};
    while (id.size() < userIdLength) {
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
        // The limit is 256 / 62 * 62 = 248, so byte 247 gives index 61, '9', and 248 to 255 are
        // skipped. A round that leaves the id short is followed by another with fresh bytes; bytes
        // left over once the id is full are ignored.
        for (unsigned char byte : bytes) {
            if (byte >= usableLimit || id.size() == userIdLength) continue;
            id.push_back(letterAndDigits[byte % alphabetSize]);
        }
    }
    return id;
}

std::optional<std::string> Credentials::NewToken() {
    std::array<unsigned char, tokenBytes> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
    return Hex(bytes.data(), bytes.size());
}

std::string Credentials::HashToken(const std::string& token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(token.data(), token.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return Hex(digest.data(), size);
}

bool Credentials::IsUserId(const std::string& text) {
    if (text.size() != userIdLength) return false;
    for (char c : text) {
        if (!IsLetterOrDigit(c)) return false;
    }
    return true;
}

std::optional<std::string> Credentials::BearerToken(const std::string& headerValue) {
    constexpr std::string_view scheme = "Bearer ";
    // The scheme is seven characters, matched with case; a value of just those holds no token and
    // is refused.
    if (headerValue.size() <= scheme.size() || headerValue.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
    std::string token = headerValue.substr(scheme.size());
    // Our tokens are hex; anything longer or stranger cannot be one, so it is not worth a database lookup.
    if (token.size() > 2 * tokenBytes) return std::nullopt;
    for (char c : token) {
        if (!IsLetterOrDigit(c)) return std::nullopt;
    }
    return token;
}

}  // namespace services_server
