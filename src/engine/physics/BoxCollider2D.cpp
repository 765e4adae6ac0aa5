/*
 * Builds a box fixture from the size, offset and object scale; a new size takes effect when the
 * fixture is rebuilt.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    MarkDirty();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, b2FixtureDef& definition, Vec2 scale) {
    b2PolygonShape shape;
    // Width 1 at scale 2 gives half width 1. The minimum keeps a zero size from making a
    // degenerate polygon.
    float halfWidth = std::max(size_.x * scale.x * 0.5f, 0.005f);
    float halfHeight = std::max(size_.y * scale.y * 0.5f, 0.005f);
    shape.SetAsBox(halfWidth, halfHeight, {offset().x * scale.x, offset().y * scale.y}, 0);
    definition.shape = &shape;
    return body.CreateFixture(&definition);
}

}  // namespace engine
