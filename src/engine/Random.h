#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The game's random source: seeded, the same draws for the same seed on every platform.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : generator_(seed) {}
    void Seed(std::uint32_t seed) { generator_.seed(seed); }

    // Uniform in [min, max], both bounds included.
    float RangeFloat(float min, float max);
    // Uniform in [min, max): the upper bound is excluded; min when max <= min.
    int RangeInt(int min, int max);
    // Uniform in [0, 1].
    float Value() { return RangeFloat(0, 1); }

    // The current world's source.
    static Random& Current();
    static float Range(float min, float max) { return Current().RangeFloat(min, max); }
    static int Range(int min, int max) { return Current().RangeInt(min, max); }

private:
    std::mt19937 generator_;
};

}  // namespace engine
