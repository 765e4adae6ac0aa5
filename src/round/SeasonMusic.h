#pragma once
#include <cstdint>
#include <string>

// The menu music of the season, for the loading scene, the end of a run and the round-end panels:
// "halloween" until the Halloween end, else "christmas" until the Christmas end, else "BGM".
// Only the end times count, so a season's music also plays before the season has begun.
class SeasonMusic {
public:
    // Times in unix seconds.
    static const std::string& ClipName(std::int64_t halloweenEndTime, std::int64_t christmasEndTime,
                                       std::int64_t now);
    // From the data manager's season windows and clock.
    static const std::string& ClipName();
    // Plays it as looping background music on the registered sound controller.
    static void Play();
};
