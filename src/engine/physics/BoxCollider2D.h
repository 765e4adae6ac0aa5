#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A box, centred on the object plus the offset.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& definition, Vec2 scale) override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
