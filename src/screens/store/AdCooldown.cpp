/*
 * Plain arithmetic on unix seconds with no state: 100 s after the stamp, Remaining gives 300 - 100
 * = 200, which Text splits into 3 minutes and 20 seconds.
 */
#include "screens/store/AdCooldown.h"

#include <algorithm>

#include "ui/Ultils.h"

std::int64_t AdCooldown::Mend(std::int64_t stamp, std::int64_t now) { return std::min(stamp, now); }

std::int64_t AdCooldown::Remaining(std::int64_t stamp, std::int64_t now) {
    return Mend(stamp, now) - now + kSeconds;
}

std::string AdCooldown::Text(std::int64_t remaining) {
    int left = static_cast<int>(std::clamp<std::int64_t>(remaining, 0, kSeconds));
    return Ultils::FormatNumberTime(left / 60) + " : " + Ultils::FormatNumberTime(left % 60);
}
