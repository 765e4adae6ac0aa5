/*
 * Maps raw 32-bit draws to ranges with its own arithmetic, so results depend on the seed and the
 * order of calls.
 */
#include "engine/Random.h"

#include "engine/World.h"

namespace engine {

float Random::RangeFloat(float min, float max) {
    // mt19937 output is fully specified, unlike the standard distributions.
    double unit = static_cast<double>(generator_()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::RangeInt(int min, int max) {
    // Returns before drawing, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Scales the draw to 0..span-1 without a modulo: a draw of 2^31 with span 6 gives 3.
    std::uint64_t pick = (static_cast<std::uint64_t>(generator_()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

Random& Random::Current() { return World::Current().random(); }

}  // namespace engine
