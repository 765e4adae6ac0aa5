/*
 * Keeps a collider's settings and ties it to the current physics world while it is enabled. A
 * changed setting discards the built fixture through MarkDirty, and the next Step builds another
 * from the new values.
 */
#include "engine/physics/Collider2D.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void Collider2D::OnEnable() { World::Current().physics().Register(*this); }

void Collider2D::OnDisable() { World::Current().physics().Unregister(*this); }

// A disabled rigidbody counts as none, so the collider then gets a static body.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider2D::MarkDirty() {
    // With no fixture yet, the one built later reads the new values anyway.
    if (fixture_) World::Current().physics().Rebuild(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    MarkDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    MarkDirty();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    MarkDirty();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    MarkDirty();
}

}  // namespace engine
