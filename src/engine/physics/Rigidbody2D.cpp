/*
 * Keeps a body's settings in its own fields and mirrors them to a Box2D body while one exists.
 * Setters store the value before touching body_, so it is kept while that is null, and the
 * velocity readers then return the stored value. Angles are in degrees here and in radians in
 * Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody2D::OnEnable() { World::Current().physics().Register(*this); }

void Rigidbody2D::OnDisable() { World::Current().physics().Unregister(*this); }

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(type == BodyType::Static ? b2_staticBody
                   : type == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_dynamicBody);
    // Box2D works the mass out again from the fixtures when the type changes, so the chosen mass
    // has to be put back.
    ApplySettings();
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) {
        body_->SetLinearVelocity({velocity.x, velocity.y});
        // Box2D itself wakes a body only for a nonzero velocity.
        body_->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / Mathf::Deg2Rad : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) body_->SetFixedRotation(freeze);
}

void Rigidbody2D::SetMass(float mass) {
    // The floor keeps the division by mass_ in AddImpulse finite.
    mass_ = mass > 0 ? mass : 0.0001f;
    ApplySettings();
}

void Rigidbody2D::Sleep() {
    velocity_ = {};
    angularVelocity_ = 0;
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::AddForce(Vec2 force) {
    if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (body_) {
        body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    } else {
        // An impulse of 6 on a mass of 2 adds 3 to the stored velocity.
        velocity_ = velocity_ + impulse / mass_;
    }
}

void Rigidbody2D::ApplySettings() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures' own mass, so repeated calls do not scale the inertia twice.
    // With fixtures weighing 2 and mass_ 3, the inertia grows by 1.5.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    if (data.mass > 0) {
        float ratio = mass_ / data.mass;
        data.I *= ratio;
    }
    data.mass = mass_;
    body_->SetMassData(&data);
}

}  // namespace engine
