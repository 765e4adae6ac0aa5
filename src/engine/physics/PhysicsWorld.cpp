/*
 * Runs the Box2D simulation and keeps its bodies in agreement with the objects' transforms.
 * Registering only lists a component; the next Step creates what is missing, pushes transforms
 * changed by game code, simulates, writes the results back and then delivers contacts. synced_
 * holds the last position and rotation both sides agreed on, which is how a move by game code is
 * told from one by the solver. A body's entry must leave synced_ before the body is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
// A value outside the enumerators falls back to dynamic.
b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

// Positions are in world units, rotations in degrees. The tolerances absorb float rounding: x
// going from 2 to 2.001 counts as a move, a turn of 0.00005 degrees doesn't. Angles aren't
// wrapped, so 0 and 360 differ.
bool Moved(Vec2 a, Vec2 b, float ra, float rb) {
    return std::abs(a.x - b.x) > 1e-5f || std::abs(a.y - b.y) > 1e-5f || std::abs(ra - rb) > 1e-4f;
}

// Drops empty references, so CreateMissingBodies can use the rest without testing them.
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

PhysicsWorld::PhysicsWorld(float fixedStep)
    : fixedStep_(fixedStep),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      contacts_(std::make_unique<ContactQueue>()) {
    // Box2D keeps only this raw pointer, so contacts_ must live until the destructor unhooks it.
    world_->SetContactListener(contacts_.get());
}

// Components may outlive the world, so their pointers into it are cleared before world_ frees the
// bodies and fixtures.
PhysicsWorld::~PhysicsWorld() {
    for (auto& body : bodies_) {
        if (body) body->body_ = nullptr;
    }
    for (auto& collider : colliders_) {
        if (collider) {
            collider->fixture_ = nullptr;
            collider->ownStaticBody_ = nullptr;
        }
    }
    world_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity({gravity.x, gravity.y}); }

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

void PhysicsWorld::Register(Rigidbody2D& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.emplace_back(&body);
}

// Saves the linear velocity, which a body created later for the same component starts with.
// Destroying the body frees its fixtures too, so the colliders' pointers are cleared first;
// colliders that stay registered get a new fixture in the next Step.
void PhysicsWorld::Unregister(Rigidbody2D& body) {
    std::erase_if(bodies_, [&body](const Ref<Rigidbody2D>& r) { return !r || r.Get() == &body; });
    if (!body.body_) return;
    b2Vec2 v = body.body_->GetLinearVelocity();
    body.velocity_ = {v.x, v.y};
    for (auto& collider : colliders_) {
        if (collider && collider->fixture_ && collider->fixture_->GetBody() == body.body_) collider->fixture_ = nullptr;
    }
    std::erase_if(synced_, [&body](const Synced& s) { return s.body == body.body_; });
    world_->DestroyBody(body.body_);
    body.body_ = nullptr;
}

void PhysicsWorld::Register(Collider2D& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.emplace_back(&collider);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    std::erase_if(colliders_, [&collider](const Ref<Collider2D>& r) { return !r || r.Get() == &collider; });
    DestroyFixture(collider);
}

// Only removes the fixture; CreateMissingBodies makes the new one. Several setters called between
// two steps therefore cost one rebuild.
void PhysicsWorld::Rebuild(Collider2D& collider) { DestroyFixture(collider); }

// A static body of its own carries just this collider, so destroying it frees the fixture as well.
// On a rigidbody only the fixture goes and the body stays.
void PhysicsWorld::DestroyFixture(Collider2D& collider) {
    if (collider.ownStaticBody_) {
        b2Body* body = collider.ownStaticBody_;
        std::erase_if(synced_, [body](const Synced& s) { return s.body == body; });
        world_->DestroyBody(body);
        collider.ownStaticBody_ = nullptr;
    } else if (collider.fixture_) {
        collider.fixture_->GetBody()->DestroyFixture(collider.fixture_);
    }
    collider.fixture_ = nullptr;
}

// Rigidbodies come first, so that CreateFixture finds their bodies and doesn't make static ones
// instead.
void PhysicsWorld::CreateMissingBodies() {
    Prune(bodies_);
    Prune(colliders_);
    for (auto& rigidbody : bodies_) {
        if (rigidbody->body_) continue;
        Transform& transform = rigidbody->transform();
        b2BodyDef definition;
        definition.type = ToBox2D(rigidbody->bodyType_);
        Vec3 position = transform.position();
        definition.position = {position.x, position.y};
        // Transforms use degrees and Box2D radians: 90 becomes about 1.571.
        definition.angle = transform.rotation() * Mathf::Deg2Rad;
        definition.gravityScale = rigidbody->gravityScale_;
        definition.fixedRotation = rigidbody->freezeRotation_;
        definition.linearVelocity = {rigidbody->velocity_.x, rigidbody->velocity_.y};
        definition.angularVelocity = rigidbody->angularVelocity_ * Mathf::Deg2Rad;
        rigidbody->body_ = world_->CreateBody(&definition);
        // Starts from the pose the body was created with, so PushTransforms sees no move.
        synced_.push_back({rigidbody->body_, Ref<Component>(rigidbody.Get()), {position.x, position.y}, transform.rotation()});
        // Shapes that were static until now move onto the new body.
        for (auto* collider : rigidbody->gameObject().GetComponents<Collider2D>()) {
            if (collider->ownStaticBody_) DestroyFixture(*collider);
        }
    }
    for (auto& collider : colliders_) {
        // Also covers fixtures removed by Rebuild, by a lost rigidbody or by the move just above.
        if (!collider->fixture_) CreateFixture(*collider);
    }
}

void PhysicsWorld::CreateFixture(Collider2D& collider) {
    Rigidbody2D* rigidbody = collider.attachedRigidbody();
    b2Body* body = rigidbody ? rigidbody->body_ : nullptr;
    Transform& transform = collider.transform();
    // Without a usable rigidbody the collider gets a static body, listed in synced_ too, so that
    // moving the object still moves the shape.
    if (!body) {
        b2BodyDef definition;
        definition.type = b2_staticBody;
        Vec3 position = transform.position();
        definition.position = {position.x, position.y};
        definition.angle = transform.rotation() * Mathf::Deg2Rad;
        body = world_->CreateBody(&definition);
        collider.ownStaticBody_ = body;
        synced_.push_back({body, Ref<Component>(&collider), {position.x, position.y}, transform.rotation()});
    }
    Vec3 scale = transform.lossyScale();
    b2FixtureDef definition;
    definition.isSensor = collider.isTrigger_;
    definition.friction = collider.friction_;
    definition.restitution = collider.bounciness_;
    definition.density = 1;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    // A mirrored object with scale (-2, 1) is built with (2, 1); a negative size would collapse to
    // the shape's minimum.
    collider.fixture_ = collider.CreateFixture(*body, definition, {std::abs(scale.x), std::abs(scale.y)});
    // Kept with its sign, so a later flip also counts as a change of scale.
    collider.builtScale_ = scale;
    // Adding a fixture with density makes Box2D recompute the body's mass, so the rigidbody's
    // settings are applied after it.
    if (rigidbody && rigidbody->bodyType_ == BodyType::Dynamic) rigidbody->ApplySettings();
}

PhysicsWorld::Synced* PhysicsWorld::FindSynced(b2Body* body) {
    for (auto& synced : synced_) {
        if (synced.body == body) return &synced;
    }
    return nullptr;
}

void PhysicsWorld::PushTransforms() {
    for (auto& collider : colliders_) {
        // Rebuilt right here rather than through Rebuild, because CreateMissingBodies has already
        // run and the collider would miss this step.
        if (collider && collider->fixture_ && !(collider->transform().lossyScale() == collider->builtScale_)) {
            DestroyFixture(*collider);
            CreateFixture(*collider);
        }
    }
    for (auto& synced : synced_) {
        if (!synced.owner) continue;
        Transform& transform = synced.owner->transform();
        Vec3 position = transform.position();
        float rotation = transform.rotation();
        // Compared with the agreed pose, not the body's: after WriteBack stored x = 3, an
        // untouched transform is skipped, while one set to 5 is pushed.
        if (!Moved({position.x, position.y}, synced.position, rotation, synced.rotation)) continue;
        synced.body->SetTransform({position.x, position.y}, rotation * Mathf::Deg2Rad);
        // A sleeping body would otherwise hang at its new place without falling or being
        // simulated.
        synced.body->SetAwake(true);
        synced.position = {position.x, position.y};
        synced.rotation = rotation;
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& synced : synced_) {
        // Static bodies aren't moved by the solver, so their transforms stay the source.
        if (!synced.owner || synced.body->GetType() == b2_staticBody) continue;
        Transform& transform = synced.owner->transform();
        b2Vec2 p = synced.body->GetPosition();
        Vec3 position = transform.position();
        // The simulation is flat, so the object keeps its own z.
        transform.SetPosition({p.x, p.y, position.z});
        float rotation = synced.body->GetAngle() / Mathf::Deg2Rad;
        if (!synced.body->IsFixedRotation()) transform.SetRotation(rotation);
        synced.position = {p.x, p.y};
        // Read back from the transform, so that a rotation left unwritten for a fixed body still
        // counts as agreed.
        synced.rotation = transform.rotation();
    }
}

// Box2D has no lock for a single axis, so x is noted before the step and restored after it. This
// has to follow PushTransforms, so that a move by game code becomes the new held x.
void PhysicsWorld::HoldFrozenAxes() {
    for (auto& rigidbody : bodies_) {
        if (!rigidbody || !rigidbody->freezePositionX_ || !rigidbody->body_) continue;
        b2Body& body = *rigidbody->body_;
        if (body.GetType() != b2_dynamicBody) continue;
        rigidbody->heldX_ = body.GetPosition().x;
        body.SetLinearVelocity({0, body.GetLinearVelocity().y});
    }
}

// The solver may have pushed a frozen body sideways: put it back where it was.
void PhysicsWorld::RestoreFrozenAxes() {
    for (auto& rigidbody : bodies_) {
        if (!rigidbody || !rigidbody->freezePositionX_ || !rigidbody->body_) continue;
        b2Body& body = *rigidbody->body_;
        if (body.GetType() != b2_dynamicBody) continue;
        b2Vec2 position = body.GetPosition();
        b2Vec2 velocity = body.GetLinearVelocity();
        // Held at 3 and pushed to 3.02, the body returns to 3 before WriteBack, so the transform
        // never shows the shift. y and the angle stay as the solver left them.
        if (position.x != rigidbody->heldX_) body.SetTransform({rigidbody->heldX_, position.y}, body.GetAngle());
        if (velocity.x != 0) body.SetLinearVelocity({0, velocity.y});
    }
}

void PhysicsWorld::Step() {
    CreateMissingBodies();
    PushTransforms();
    HoldFrozenAxes();
    // Runs 8 velocity and 3 position iterations. BeginContact fires inside this call, while the
    // world is locked against changes, which is why contacts are queued.
    world_->Step(fixedStep_, 8, 3);
    RestoreFrozenAxes();
    WriteBack();
    // Comes last, so handlers see transforms from after the step and may create or destroy
    // objects.
    DeliverContacts();
}

void PhysicsWorld::DeliverContacts() {
    auto deliver = [](Collider2D& self, Collider2D& other, auto&& call) {
        if (!self.gameObject().activeInHierarchy() || self.gameObject().IsDestroying()) return;
        // Handlers may add or remove components, which would upset a loop over the live list. The
        // references are copied first, and each is tested again just before its call.
        std::vector<Ref<Component>> targets;
        for (auto& component : self.gameObject().components()) targets.emplace_back(component.get());
        for (auto& target : targets) {
            if (target && target->enabled() && IsLive(&other)) call(*target);
        }
    };
    for (auto& entry : contacts_->Take()) {
        // A handler for an earlier entry may have destroyed either collider.
        if (!entry.a || !entry.b) continue;
        Collider2D& a = *entry.a;
        Collider2D& b = *entry.b;
        if (entry.trigger) {
            deliver(a, b, [&b](Component& c) { c.OnTriggerEnter2D(b); });
            // Tested again because a's handlers may have destroyed either side, leaving the plain
            // references a and b dangling.
            if (entry.a && entry.b) deliver(b, a, [&a](Component& c) { c.OnTriggerEnter2D(a); });
            continue;
        }
        // Each side gets the contact from its own view. With A moving at (2, 0) and B at rest, A
        // is told a relative velocity of (-2, 0) and B (2, 0); the normal is reversed for B in the
        // same way.
        Collision2D forA{&b, &a, &b.gameObject(), b.attachedRigidbody(), entry.velocityB - entry.velocityA,
                         entry.normal, entry.point};
        deliver(a, b, [&forA](Component& c) { c.OnCollisionEnter2D(forA); });
        if (!entry.a || !entry.b) continue;
        Collision2D forB{&a, &b, &a.gameObject(), a.attachedRigidbody(), entry.velocityA - entry.velocityB,
                         entry.normal * -1.f, entry.point};
        deliver(b, a, [&forB](Component& c) { c.OnCollisionEnter2D(forB); });
    }
}

}  // namespace engine
