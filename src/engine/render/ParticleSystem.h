#pragma once
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawer.h"

namespace engine {

// A number of particles at a point of the emission cycle.
struct ParticleBurst {
    float time = 0;   // seconds into the cycle
    int count = 10;   // particles emitted at once
};

// How an emitter behaves. Sizes and speeds are world units, times seconds, angles degrees.
struct ParticleSettings {
    float duration = 1;                    // one emission cycle
    bool looping = false;                  // start the cycle again when it ends
    bool playOnEnable = true;              // restart when the object is shown
    float rateOverTime = 0;                // particles per second through the cycle
    std::vector<ParticleBurst> bursts;     // particles at fixed points of the cycle
    float lifetimeMin = 0.6f;              // each particle lives a random time in [min, max]
    float lifetimeMax = 1.0f;
    float speedMin = 1;                    // start speed, random in [min, max]
    float speedMax = 3;
    float direction = 90;                  // mean emission direction (90: up)
    float spread = 360;                    // the directions cover direction +- spread / 2
    Vec2 emitterSize;                      // particles start anywhere in this box around the object
    Vec2 gravity{0, -4};                   // acceleration, units per second squared
    float drag = 0;                        // fraction of the speed lost per second
    float startSize = 0.25f;               // size at birth, and at death
    float endSize = 0.05f;
    Color startColor = Color::White();     // tint at birth, and at death
    Color endColor = {1, 1, 1, 0};
    float rotationSpeedMin = 0;            // degrees per second, random in [min, max]
    float rotationSpeedMax = 0;
    int maxParticles = 500;                // emission stops while this many live
    bool worldSpace = true;                // live particles stay put when the emitter moves
    bool unscaledTime = false;             // true: runs on real time (interface effects while paused)
};

// Burst and looping emitters, simulated in Update on the world's random source, drawn in the
// world pass. Show and Hide activate and deactivate the object; showing restarts the effect when
// playOnEnable is set.
class ParticleSystem : public WorldDrawer {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;
        float rotationSpeed = 0;
    };

    ParticleSettings settings;
    std::shared_ptr<const Sprite> sprite;  // null: a soft round dot

    void Play();
    // Ends emission; live particles play out unless clear.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    void Show();
    void Hide();
    // Advances the effect by dt seconds (Update does it each frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Bounds bounds() const override;
    void DrawWorld(WorldDrawContext& context) override;
    void MakeTextures(WorldDrawContext& context) override;

private:
    void EmitOne(Vec2 origin);
    Vec2 Origin() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;       // fraction of a particle owed by the rate
    std::size_t nextBurst_ = 0;
    std::shared_ptr<const Sprite> drawn_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
