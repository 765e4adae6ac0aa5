#pragma once
#include <vector>

#include <box2d/box2d.h>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Collider2D;

// Collects contact begins during a step; they are delivered after it, when changing the world is safe.
class ContactQueue : public b2ContactListener {
public:
    struct Entry {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool trigger = false;
        Vec2 normal;  // from a towards b
        Vec2 point;
        Vec2 velocityA;
        Vec2 velocityB;
    };

    void BeginContact(b2Contact* contact) override;
    std::vector<Entry> Take();

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
