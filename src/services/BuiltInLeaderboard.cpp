/*
 * Supplies a fixed leaderboard from a JSON text held in the program. Both public lists go through
 * the same parser and differ only in whether the country is dropped before an entry is read.
 */
#include "services/BuiltInLeaderboard.h"

#include <nlohmann/json.hpp>

#include "progress/FieldReader.h"

namespace {

// Nothing here sorts or ranks, so the users come out in the order of the text.
std::vector<RankingUser> Parse(bool keepCountry) {
    nlohmann::json list = nlohmann::json::parse(BuiltInLeaderboard::Text());
    std::vector<RankingUser> users;
    for (auto& entry : list) {
        // Removed from the JSON before reading, so the user's country stays as the reader treats a
        // missing member.
        if (!keepCountry) entry.erase("country");
        RankingUser user;
        user.Read(FieldReader(entry, false));
        users.push_back(std::move(user));
    }
    return users;
}

}  // namespace

// Keep entries sorted by falling score when editing. The raw string ends at the first closing
// bracket followed by a quote, so a display name must not end in a round bracket.
const char* BuiltInLeaderboard::Text() {
    return R"([
{"uid":"Qm7rT2xKp9LwZ4vB8nHc3dYs6JfA","displayName":"Mochi Master","avatarId":24,"score":828,"rank":0,"country":"af"},
{"uid":"Vn3kP8sLq2RtX7wM5bGz9cHd4YeF","displayName":"Bao Bun","avatarId":31,"score":681,"rank":0,"country":"vn"},
{"uid":"Ae6hJ4nTz8KqW2xR7mLp3vBc9SdG","displayName":"Sandy Paws","avatarId":1,"score":622,"rank":0,"country":"ae"},
{"uid":"Jp9cF2mXr5LtQ8wK3zHb7nVd4SgE","displayName":"Neko Tower","avatarId":12,"score":597,"rank":0,"country":"jp"},
{"uid":"Kr4tB7wQn2MzX9pL5cJh8vRd3FsA","displayName":"Kimchi Kitty","avatarId":24,"score":585,"rank":0,"country":"kr"},
{"uid":"Vn8dL3qZt6KwP2xM9bRc5hJf7GsY","displayName":"Pho Hopper","avatarId":1,"score":567,"rank":0,"country":"vn"},
{"uid":"Us2mR9xKt4LqW7zB3nHp8cVd5JfE","displayName":"Tofu Tim","avatarId":38,"score":567,"rank":0,"country":"us"},
{"uid":"Th5wX8pLq3MtZ6kR2bJc9nHd4VsF","displayName":"Mango Sticky","avatarId":18,"score":544,"rank":0,"country":"th"},
{"uid":"Ca7qK2zRt9LmX4wP8bHn3cVd6JsG","displayName":"Maple Mew","avatarId":17,"score":532,"rank":0,"country":"ca"},
{"uid":"Au3nH6wQz8KtP2xL7mRb5cJd9VfE","displayName":"Koala Cake","avatarId":26,"score":527,"rank":0,"country":"au"}
])";
}

std::vector<RankingUser> BuiltInLeaderboard::WithCountries() { return Parse(true); }

std::vector<RankingUser> BuiltInLeaderboard::WithoutCountries() { return Parse(false); }
