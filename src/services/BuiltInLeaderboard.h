#pragma once
#include <vector>

#include "progress/PlayerData.h"

// The ten entries shipped with the game, shown while the leaderboard service has not answered.
class BuiltInLeaderboard {
public:
    // The JSON text of the list with a country in every entry, best first, rank 0.
    static const char* Text();
    // A new list parsed from the text.
    static std::vector<RankingUser> WithCountries();
    // The same entries without countries (what the record's cached copy holds).
    static std::vector<RankingUser> WithoutCountries();
};
