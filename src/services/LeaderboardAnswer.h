#pragma once
#include <optional>
#include <string>
#include <vector>

#include "progress/PlayerData.h"

// Reads what the leaderboard service answers, trusting none of it.
class LeaderboardAnswer {
public:
    static constexpr int kMaxEntries = 100;              // a longer list is no leaderboard of ours
    static constexpr int kMaxScore = 1'000'000;          // above this no run has been played
    static constexpr int kMaxAvatarId = 10'000;
    static constexpr std::size_t kMaxNameBytes = 256;    // longer names are no nickname of ours

    // The entries of a leaderboard answer, best first, ranked 1..N by place. None when the answer is
    // unusable (not a JSON array, more than kMaxEntries); entries with a missing or malformed member
    // (uid, name, avatar, score, country) are left out, and so is a second entry of the same user.
    // A missing name reads as empty, a missing country as "unknow"; country codes come out in lower case.
    static std::optional<std::vector<RankingUser>> Read(const std::string& body, std::string* problem = nullptr);

    // The place of uid in an own-rank answer ({"uid", "score", "rank", "total"}); none when the
    // answer is not one for that user.
    static std::optional<int> ReadRank(const std::string& body, const std::string& uid);

    // "vn" for "VN" or "vn", "unknow" for "unknow"; none for anything else.
    static std::optional<std::string> CountryCode(const std::string& code);
};
