/*
 * Builds a circle fixture from the radius, offset and object scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include <box2d/box2d.h>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    MarkDirty();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& definition, Vec2 scale) {
    b2CircleShape shape;
    // A circle can't stretch into an ellipse, so the larger scale wins: radius 0.5 at scale (2, 1)
    // becomes 1.
    shape.m_radius = std::max(radius_ * std::max(scale.x, scale.y), 0.005f);
    shape.m_p = {offset().x * scale.x, offset().y * scale.y};
    definition.shape = &shape;
    return body.CreateFixture(&definition);
}

}  // namespace engine
