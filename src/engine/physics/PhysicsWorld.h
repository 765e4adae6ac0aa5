#pragma once
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class ContactQueue;

// The world's Box2D simulation at a fixed step. Before each step, objects moved by code or tweens
// are pushed to their bodies; after it, dynamic bodies write back and contact begins are delivered
// to both objects' components.
class PhysicsWorld {
public:
    explicit PhysicsWorld(float fixedStep);
    ~PhysicsWorld();

    void Step();
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    b2World& world() { return *world_; }

    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    // The shape changed: rebuild its fixture before the next step.
    void Rebuild(Collider2D& collider);

    int bodyCount() const;

private:
    void CreateMissingBodies();
    void CreateFixture(Collider2D& collider);
    void DestroyFixture(Collider2D& collider);
    void PushTransforms();
    void WriteBack();
    void HoldFrozenAxes();
    void RestoreFrozenAxes();
    void DeliverContacts();

    struct Synced {
        b2Body* body = nullptr;
        Ref<Component> owner;  // the Rigidbody2D, or the collider with its own static body
        Vec2 position;
        float rotation = 0;
    };
    Synced* FindSynced(b2Body* body);

    float fixedStep_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactQueue> contacts_;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Synced> synced_;
};

}  // namespace engine
