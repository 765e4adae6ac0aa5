/*
 * Spawns, moves and draws short-lived textured squares. Play resets the emission cycle, then
 * Update hands its time step to Simulate, which ages and removes live particles before adding new
 * ones through EmitOne. DrawWorld and bounds read the resulting list. Positions are stored in
 * world space or relative to the object, as settings.worldSpace says, so Origin and the shift
 * added in DrawWorld and bounds have to agree.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/SpriteCache.h"

namespace engine {

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Simulate walks the bursts with nextBurst_ and stops at the first that is not yet due, so
    // they must be in time order.
    std::sort(settings.bursts.begin(), settings.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

// Without clear, emission ends but the particles already out live on, because Simulate moves them
// before it looks at playing_.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Show() { gameObject().SetActive(true); }
void ParticleSystem::Hide() { gameObject().SetActive(false); }

void ParticleSystem::OnEnable() {
    if (!settings.playOnEnable) return;
    Clear();
    // Play returns early while playing_ is set, so it is reset here to force a fresh cycle.
    playing_ = false;
    Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(settings.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

Vec2 ParticleSystem::Origin() const { return settings.worldSpace ? transform().position().xy() : Vec2{}; }

void ParticleSystem::Emit(int count) {
    Vec2 origin = Origin();
    for (int i = 0; i < count; ++i) EmitOne(origin);
}

void ParticleSystem::EmitOne(Vec2 origin) {
    // At the limit a particle is dropped, not postponed: Simulate still counts it as emitted.
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    Random& random = Random::Current();
    Particle p;
    p.position = origin + Vec2{random.RangeFloat(-0.5f, 0.5f) * settings.emitterSize.x,
                               random.RangeFloat(-0.5f, 0.5f) * settings.emitterSize.y};
    // The spread is centred on the direction: direction 90 with spread 30 gives 75 to 105 degrees.
    float angle = (settings.direction + random.RangeFloat(-0.5f, 0.5f) * settings.spread) * Mathf::Deg2Rad;
    float speed = random.RangeFloat(settings.speedMin, settings.speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps the division by lifetime in DrawWorld away from zero.
    p.lifetime = std::max(1e-3f, random.RangeFloat(settings.lifetimeMin, settings.lifetimeMax));
    p.rotationSpeed = random.RangeFloat(settings.rotationSpeedMin, settings.rotationSpeedMax);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live ones first, so that new particles start at their birth point.
    float damping = settings.drag > 0 ? std::max(0.f, 1.f - settings.drag * dt) : 1.f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Drag scales the velocity after gravity is added: drag 2 with dt 0.1 leaves 0.8 of it.
        // Because damping stops at 0, a long step halts a particle instead of reversing it.
        p.velocity = (p.velocity + settings.gravity * dt) * damping;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    // Removing the dead before emitting makes room under maxParticles for this step's births.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    Vec2 origin = Origin();
    float duration = std::max(settings.duration, 1e-3f);
    float remaining = dt;
    // Splits dt where a cycle ends, so a long frame loses no emission when looping. With duration
    // 1, cycleTime_ 0.9 and dt 0.3, it runs a step of 0.1, wraps, then one of 0.2.
    while (remaining > 0 && playing_) {
        float step = std::min(remaining, duration - cycleTime_);
        float end = cycleTime_ + step;
        // The end is inclusive: a burst at time 0 fires in the first step, and one exactly at
        // duration fires before the wrap.
        while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= end) {
            for (int i = 0; i < settings.bursts[nextBurst_].count; ++i) EmitOne(origin);
            ++nextBurst_;
        }
        // The fraction carries over between frames and cycles: rate 10 with steps of 0.05 adds 0.5
        // each, so one particle comes every second step.
        rateCarry_ += settings.rateOverTime * step;
        while (rateCarry_ >= 1) {
            EmitOne(origin);
            rateCarry_ -= 1;
        }
        cycleTime_ = end;
        remaining -= step;
        // The tolerance ends the cycle even if rounding leaves cycleTime_ just short of duration.
        if (cycleTime_ >= duration - 1e-6f) {
            if (settings.looping) {
                cycleTime_ = 0;
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return WorldDrawer::bounds();
    Vec2 shift = settings.worldSpace ? Vec2{} : transform().position().xy();
    Vec2 low = particles_.front().position + shift, high = low;
    for (const Particle& p : particles_) {
        low = {std::min(low.x, p.position.x + shift.x), std::min(low.y, p.position.y + shift.y)};
        high = {std::max(high.x, p.position.x + shift.x), std::max(high.y, p.position.y + shift.y)};
    }
    // Positions are centres, so the box grows by half the larger size on each side.
    float pad = std::max(settings.startSize, settings.endSize) * 0.5f;
    return {{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, transform().position().z},
            {high.x - low.x + 2 * pad, high.y - low.y + 2 * pad, 0}};
}

void ParticleSystem::MakeTextures(WorldDrawContext& context) {
    context.Realize(sprite ? sprite : context.sprites.Dot(), drawn_);
}

void ParticleSystem::DrawWorld(WorldDrawContext& context) {
    if (particles_.empty()) return;
    const Texture* texture = context.Realize(sprite ? sprite : context.sprites.Dot(), drawn_);
    if (!texture) return;
    float u0, v0, u1, v1;
    drawn_->UvRect(u0, v0, u1, v1);
    Vec2 shift = settings.worldSpace ? Vec2{} : transform().position().xy();
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        float half = Mathf::Lerp(settings.startSize, settings.endSize, t) * 0.5f;
        Color tint = Mathf::Lerp(settings.startColor, settings.endColor, t);
        if (half <= 0 || tint.a <= 0) continue;
        float radians = p.rotation * Mathf::Deg2Rad;
        // ax and ay are the square's rotated half sides, ay being ax turned a quarter. With no
        // rotation and half 2 they are (2, 0) and (0, 2), so the first corner is the upper left
        // one.
        Vec2 ax{std::cos(radians) * half, std::sin(radians) * half};
        Vec2 ay{-ax.y, ax.x};
        Vec2 c = p.position + shift;
        int base = static_cast<int>(vertices_.size());
        vertices_.push_back({context.view.ToPixels(c - ax + ay), tint, {u0, v0}});
        vertices_.push_back({context.view.ToPixels(c + ax + ay), tint, {u1, v0}});
        vertices_.push_back({context.view.ToPixels(c + ax - ay), tint, {u1, v1}});
        vertices_.push_back({context.view.ToPixels(c - ax - ay), tint, {u0, v1}});
        // Two triangles share the diagonal from corner 0 to corner 2. Adding base points them at
        // this particle's own four vertices: the third one drawn starts at 8.
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    context.renderer.DrawTriangles(texture, vertices_, indices_);
}

}  // namespace engine
