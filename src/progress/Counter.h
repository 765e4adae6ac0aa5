#pragma once
#include <cstdint>
#include <limits>

// Stored counters and amounts (gold, scores, login days, played games) live in 0 .. 2^31 - 1:
// additions stop at the ends instead of wrapping.
struct Counter {
    static constexpr int kMax = std::numeric_limits<int>::max();

    // value + amount, held within [lowest, kMax].
    static constexpr int Add(int value, std::int64_t amount, int lowest = 0) {
        std::int64_t sum = static_cast<std::int64_t>(value) + amount;
        if (sum < lowest) return lowest;
        if (sum > kMax) return kMax;
        return static_cast<int>(sum);
    }
};
