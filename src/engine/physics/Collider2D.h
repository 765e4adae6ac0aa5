#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;
class b2PolygonShape;
class b2CircleShape;

namespace engine {

class Rigidbody2D;

// A collision shape. With a Rigidbody2D on the same object it belongs to that body; without one
// it is static. Triggers report overlaps (OnTriggerEnter2D) and push nothing.
class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    b2Fixture* fixture() const { return fixture_; }

protected:
    // Adds the shape to body, positioned relative to the body's origin; scale is the object's.
    virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& definition, Vec2 scale) = 0;
    void MarkDirty();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownStaticBody_ = nullptr;  // when no rigidbody carries it
    Vec3 builtScale_{1, 1, 1};
};

}  // namespace engine
