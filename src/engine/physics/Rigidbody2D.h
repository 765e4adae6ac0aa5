#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

// A physics body: the object moves with it (dynamic) or it follows the object (kinematic, static).
class Rigidbody2D : public Component {
public:
    BodyType bodyType() const { return bodyType_; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return bodyType_ == BodyType::Kinematic; }

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Holds the body on its current x: contacts and gravity move it up and down only.
    bool freezePositionX() const { return freezePositionX_; }
    void SetFreezePositionX(bool freeze) { freezePositionX_ = freeze; }
    float mass() const { return mass_; }
    void SetMass(float mass);
    // A sleeping body stays where it is, still, until something wakes it: a touch from a moving
    // body, a move of its transform, or WakeUp.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);

    void OnEnable() override;
    void OnDisable() override;

    b2Body* body() const { return body_; }

private:
    friend class PhysicsWorld;
    void ApplySettings();

    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    bool freezePositionX_ = false;
    float heldX_ = 0;        // x during a step, when frozen
    float mass_ = 1;
    Vec2 velocity_;          // kept while no body exists yet
    float angularVelocity_ = 0;
    b2Body* body_ = nullptr;
};

}  // namespace engine
