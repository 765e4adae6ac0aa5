/*
 * Emits particles from the rectangle's centre, moves them in Update and turns each into one
 * coloured quad in Draw. Play emits a burst at once, and with loop set Update keeps adding more at
 * the given rate. Update removes expired particles, so Draw can treat age divided by life as a
 * share below 1. The vertex and index buffers are members, refilled on each draw to reuse their
 * memory.
 */
#include "engine/ui/UIParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float UIParticles::Range(Vec2 bounds) {
    // The distribution needs its lower bound first, so a pair given in either order works.
    std::uniform_real_distribution<float> draw(std::min(bounds.x, bounds.y), std::max(bounds.x, bounds.y));
    return draw(random_);
}

void UIParticles::Play() {
    playing_ = true;
    emitDebt_ = 0;
    Emit(burstCount);
    // Without loop only the emitting ends here; the burst lives on until each particle's life runs
    // out.
    if (!loop) playing_ = false;
}

void UIParticles::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void UIParticles::Emit(int count) {
    Rect rect = rectTransform().rect();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        float direction = (angle + Range({-spread * 0.5f, spread * 0.5f})) * Mathf::Deg2Rad;
        float velocity = Range(speed);
        p.position = rect.center();
        p.velocity = {std::cos(direction) * velocity, std::sin(direction) * velocity};
        // The floor keeps life above zero, since Draw divides by it.
        p.life = std::max(0.05f, Range(lifetime));
        p.size = Range(startSize);
        p.rotation = Range({0, 360});
        p.spin = Range(spin);
        p.flutter = Range({0, 6.28f});
        p.color = palette.empty() ? Color::White() : palette[std::uniform_int_distribution<std::size_t>(0, palette.size() - 1)(random_)];
        particles_.push_back(p);
    }
}

void UIParticles::OnEnable() {
    if (playOnEnable) Play();
}

void UIParticles::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (dt <= 0) return;
    if (playing_ && loop) {
        emitDebt_ += rate * dt;
        // The fraction carries over between frames: at rate 20 and dt 0.02 each frame adds 0.4, so
        // the third reaches 1.2, emits one and keeps 0.2. Particles refused at maxParticles are
        // not owed later.
        int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
    }
    // Exponential decay makes the damping over a second independent of the frame rate.
    float damping = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * damping;
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void UIParticles::Draw(const DrawContext& context) {
    if (particles_.empty()) return;
    std::shared_ptr<Texture> texture = sprite ? sprite->TextureFor(context.renderer, context.pixelsPerUnit) : nullptr;
    // A sprite without a texture draws nothing this time, rather than falling back to flat quads.
    if (sprite && !texture) return;
    vertices_.clear();
    indices_.clear();
    Color tintColor = drawColor();
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        float size = p.size * Mathf::Lerp(1, endSizeFactor, t);
        float halfW = size * 0.5f, halfH = confetti ? size * 0.3f : size * 0.5f;
        // Paper turning over: the strip's width swings through zero.
        if (confetti) halfW *= std::abs(std::cos(p.flutter + p.age * 9));
        float radians = p.rotation * Mathf::Deg2Rad;
        Vec2 ax{std::cos(radians), std::sin(radians)}, ay{-ax.y, ax.x};
        Color c{p.color.r * tintColor.r, p.color.g * tintColor.g, p.color.b * tintColor.b, p.color.a * tintColor.a};
        // Opaque for the first two thirds of life, then a linear fade: t = 0.9 gives 0.3.
        if (fadeOut) c.a *= std::clamp((1 - t) * 3, 0.f, 1.f);
        int base = static_cast<int>(vertices_.size());
        vertices_.push_back({p.position - ax * halfW - ay * halfH, c, {0, 1}});
        vertices_.push_back({p.position - ax * halfW + ay * halfH, c, {0, 0}});
        vertices_.push_back({p.position + ax * halfW + ay * halfH, c, {1, 0}});
        vertices_.push_back({p.position + ax * halfW - ay * halfH, c, {1, 1}});
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    context.Draw(texture.get(), vertices_, indices_);
}

}  // namespace engine::ui
