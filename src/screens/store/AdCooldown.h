#pragma once
#include <cstdint>
#include <string>

// The store's gold-for-an-ad pause: 300 s from the stored unix time of the last reward.
class AdCooldown {
public:
    static constexpr std::int64_t kSeconds = 300;

    // A stamp ahead of now (the clock was set back) is taken as now, so the wait is never longer
    // than kSeconds; any other stamp is kept.
    static std::int64_t Mend(std::int64_t stamp, std::int64_t now);
    // Seconds left at now, at most kSeconds; 0 or less means ready.
    static std::int64_t Remaining(std::int64_t stamp, std::int64_t now);
    // "05 : 00" for 300 s left.
    static std::string Text(std::int64_t remaining);
};
