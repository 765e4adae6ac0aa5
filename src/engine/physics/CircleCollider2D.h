#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle, centred on the object plus the offset.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& definition, Vec2 scale) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
