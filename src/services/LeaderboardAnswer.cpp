/*
 * Checks and converts the leaderboard service's answers. Read parses the body, passes each element
 * through Entry, drops what is malformed or repeated, then sorts by score and numbers the places
 * itself. ReadRank handles the smaller answer about one user. Bad input shows up as an empty
 * optional and not as an exception, because parsing runs with exceptions turned off.
 */
#include "services/LeaderboardAnswer.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/SignInService.h"

namespace {

using Json = nlohmann::json;

// A whole number from low to high, else none.
std::optional<int> Whole(const Json& value, long long low, long long high) {
    if (value.is_number_unsigned()) {
        // The parser stores non-negative integers as unsigned. Comparing at full width before the
        // cast stops large values from wrapping: 4294967297 would otherwise become 1.
        auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(high)) return std::nullopt;
        return static_cast<int>(number);
    }
    // Negative integers get past this line and meet the range check; fractions, strings and even
    // 25.0 stop here.
    if (!value.is_number_integer()) return std::nullopt;
    auto number = value.get<long long>();
    if (number < low || number > high) return std::nullopt;
    return static_cast<int>(number);
}

// Only uid and score are required. Other members may be absent, but one that is present and
// malformed rejects the entire entry.
std::optional<RankingUser> Entry(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    RankingUser user;
    auto uid = entry.find("uid");
    if (uid == entry.end() || !uid->is_string() || !platform::SignInService::IsUserId(uid->get<std::string>())) return std::nullopt;
    user.uid = uid->get<std::string>();

    user.displayName = std::string();
    if (auto name = entry.find("displayName"); name != entry.end()) {
        // The limit counts bytes, not characters: with three-byte UTF-8 characters, 85 fit (255
        // bytes) and 86 do not.
        if (!name->is_string() || name->get_ref<const std::string&>().size() > LeaderboardAnswer::kMaxNameBytes) {
            return std::nullopt;
        }
        user.displayName = name->get<std::string>();
    }
    if (auto avatar = entry.find("avatarId"); avatar != entry.end()) {
        std::optional<int> id = Whole(*avatar, 0, LeaderboardAnswer::kMaxAvatarId);
        if (!id) return std::nullopt;
        user.avatarId = *id;
    }
    auto score = entry.find("score");
    std::optional<int> points = score == entry.end() ? std::nullopt : Whole(*score, 0, LeaderboardAnswer::kMaxScore);
    if (!points) return std::nullopt;
    user.score = *points;

    user.country = "unknow";
    if (auto country = entry.find("country"); country != entry.end()) {
        std::optional<std::string> code =
            country->is_string() ? LeaderboardAnswer::CountryCode(country->get<std::string>()) : std::nullopt;
        if (!code) return std::nullopt;
        user.country = *code;
    }
    return user;
}

}  // namespace

std::optional<std::string> LeaderboardAnswer::CountryCode(const std::string& code) {
    // Tested before the length, as this marker for a missing country is longer than two letters.
    if (code == "unknow") return code;
    if (code.size() != 2) return std::nullopt;
    std::string lower;
    for (char c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Checked after lowering, so "VN" passes, while "V1" and bytes of non-ASCII letters are
        // refused.
        if (c < 'a' || c > 'z') return std::nullopt;
        lower += c;
    }
    return lower;
}

std::optional<std::vector<RankingUser>> LeaderboardAnswer::Read(const std::string& body, std::string* problem) {
    auto fail = [problem](std::string why) -> std::optional<std::vector<RankingUser>> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    Json list = Json::parse(body, nullptr, false);
    if (!list.is_array()) return fail("the answer is not a JSON array");
    // The size is checked before any entry is read, so an oversized list costs no further work.
    if (list.size() > static_cast<std::size_t>(kMaxEntries)) {
        return fail(fmt::format("the answer holds {} entries; at most {} make a leaderboard", list.size(), kMaxEntries));
    }
    std::vector<RankingUser> users;
    std::set<std::string> seen;
    int skipped = 0;
    for (const Json& element : list) {
        std::optional<RankingUser> user = Entry(element);
        // Only a valid entry claims its uid, so a malformed one does not block a later good one.
        // Between two valid entries the first in the answer wins, even if the second has the
        // higher score.
        if (!user || !seen.insert(*user->uid).second) {
            ++skipped;
            continue;
        }
        users.push_back(std::move(*user));
    }
    // The text can be filled on success too, so callers should judge by the returned optional. A
    // clean read empties it.
    if (problem) *problem = skipped ? fmt::format("{} malformed entries left out", skipped) : std::string();
    // Stable, so equal scores keep the order of the answer. Places are not shared: scores 90, 70,
    // 70 rank 1, 2, 3.
    std::stable_sort(users.begin(), users.end(), [](const RankingUser& a, const RankingUser& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < users.size(); ++i) users[i].rank = static_cast<int>(i) + 1;
    return users;
}

std::optional<int> LeaderboardAnswer::ReadRank(const std::string& body, const std::string& uid) {
    Json answer = Json::parse(body, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    auto owner = answer.find("uid");
    // An answer about another user is refused, so a stranger's place is not shown as the player's
    // own.
    if (owner == answer.end() || !owner->is_string() || owner->get<std::string>() != uid) return std::nullopt;
    auto rank = answer.find("rank");
    std::optional<int> place = rank == answer.end() ? std::nullopt : Whole(*rank, 1, 2'000'000'000);
    if (!place) return std::nullopt;
    // The total may be missing, but if present it must be plausible: place 12 out of 10 is
    // rejected.
    if (auto total = answer.find("total"); total != answer.end()) {
        std::optional<int> count = Whole(*total, 1, 2'000'000'000);
        if (!count || *count < *place) return std::nullopt;
    }
    return place;
}
