#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A small particle emitter drawn in canvas space, from the centre of its rectangle: bursts of
// confetti for rewards, a slow loop of sparkles. It has its own random source, so effects never
// change the game's draws.
class UIParticles : public Graphic {
public:
    bool loop = false;              // keep emitting at rate while playing
    float rate = 20;                // particles per second in a loop
    int burstCount = 40;            // particles emitted at once by Play
    Vec2 lifetime{0.9f, 1.6f};      // seconds, drawn between the two
    Vec2 speed{400, 900};           // canvas units per second
    float angle = 90;               // degrees, direction of emission (90 = up)
    float spread = 120;             // degrees around angle
    Vec2 startSize{14, 24};         // canvas units
    float endSizeFactor = 0.6f;     // size at the end of life, as a share of the start size
    float gravity = -1400;          // canvas units/s² along y
    float drag = 1.2f;              // 1/s velocity damping
    Vec2 spin{-540, 540};           // degrees per second
    bool confetti = true;           // paper strips that flutter; false: round-ish sprites that fade
    bool fadeOut = true;
    bool useUnscaledTime = true;    // keeps playing while the game is paused
    bool playOnEnable = false;
    int maxParticles = 400;
    std::vector<Color> palette{Color::Hex(0xffb3c7), Color::Hex(0xb5e6c8), Color::Hex(0xfff1a8),
                               Color::Hex(0xb9d7ff), Color::Hex(0xe0c3fc)};
    SpritePtr sprite;               // null: flat quads

    UIParticles() { raycastTarget = false; }

    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    void Seed(std::uint32_t seed) { random_.seed(seed); }
    bool isPlaying() const { return playing_; }
    std::size_t particleCount() const { return particles_.size(); }

    void OnEnable() override;
    void Update() override;
    void Draw(const DrawContext& context) override;
    bool Raycast(Vec2) const override { return false; }

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 10;
        float rotation = 0;
        float spin = 0;
        float flutter = 0;
        Color color;
    };
    float Range(Vec2 bounds);

    std::vector<Particle> particles_;
    std::mt19937 random_{0x70f0u};
    bool playing_ = false;
    float emitDebt_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::ui
