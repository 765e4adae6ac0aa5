#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Ref.h"

class Block;
class HomeScreenPanel;

enum class BotMode {
    None,     // never taps
    Perfect,  // lands every block centred
    Good,     // perfect most of the time, sometimes early (normal) or off-centre (shaky)
    Random,   // taps at random moments
};

// Taps for the player: reads the sliding block and the cat's jump and feeds the tap a frame ahead.
// Its choices come from its own random source, so they never shift the game's draws.
class Bot : public engine::Component {
public:
    BotMode mode = BotMode::Perfect;
    int untilScore = 50;              // no taps once the run's score reaches this
    float goodChance = 0.8f;          // Good: share of perfect landings
    float normalDistance = 0.25f;     // Good: off-centre aim of an early landing (normal)
    float shakyDistance = 0.7f;       // Good: off-centre aim of a shaky landing
    float randomTapsPerSecond = 1.5f; // Random
    bool startRuns = false;           // press start once the home screen waits
    bool closeLosePopup = false;      // tap close on the lose popup once it shows
    bool buyContinue = false;         // take the continue (rewarded ad) instead of closing

    void Seed(std::uint32_t seed) { random_.Seed(seed); }
    void LateUpdate() override;

    int taps() const { return taps_; }

private:
    enum class Aim { Perfect, Normal, Shaky };

    void DriveMenus();
    // The challenge win panel: the claim that needs no advertisement. True while it shows.
    bool ClaimWin();
    void TapForBlock();
    // Crows in the air: one jump over as many as it can clear, as early as it clears them.
    // True while there are crows to jump.
    bool TapForCrows();
    // Seconds from now until the tap should reach the cat; negative when it cannot help.
    bool JumpDelay(Block& block, Aim aim, float& delay) const;
    void Tap();

    engine::Random random_{12345};
    engine::Ref<Block> planned_;
    Aim aim_ = Aim::Perfect;
    bool tappedForPlanned_ = false;
    int taps_ = 0;
    bool started_ = false;
    HomeScreenPanel* FindHome();
    engine::Ref<HomeScreenPanel> home_;
    float homeSeenAt_ = 0;                // real seconds the home screen has been up
    static constexpr float kHomeLook = 0.6f;
    bool askedContinue_ = false;  // a fresh bot comes with every scene, so once per run
    float askedContinueAt_ = 0;
    static constexpr float kContinueWait = 8;  // real seconds: longer than a rewarded ad
};
