#pragma once
#include <chrono>

namespace engine {

// A time limit on making textures (rasterizing art, rendering text, uploading pixels), for a
// frame drawn only to get its textures ready: once the limit has passed, drawers skip what still
// lacks a texture, and the next such frame picks up where this one stopped. Without an open
// budget every texture is made when first drawn.
class TextureBudget {
public:
    // Textures may be made for seconds from now; Close says whether any had to wait.
    static void Open(double seconds);
    // True when something was skipped since Open.
    static bool Close();
    static bool open();
    // True when something was skipped since Open (the budget is spent), without closing it.
    static bool skipped() { return skipped_; }
    // Whether any texture was allowed since the last Open.
    static bool madeAny() { return madeOne_; }

    // Asked before making a texture: false (and noted) when the open budget is spent; the first
    // texture after Open is always allowed.
    static bool Allow();

private:
    using Clock = std::chrono::steady_clock;
    static inline bool open_ = false;
    static inline bool skipped_ = false;
    static inline bool madeOne_ = false;
    static inline Clock::time_point deadline_{};
};

}  // namespace engine
