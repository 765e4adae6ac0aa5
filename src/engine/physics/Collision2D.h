#pragma once
#include "engine/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a solid contact tells each side about the other.
struct Collision2D {
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // this side's collider
    GameObject* gameObject = nullptr;    // the other object
    Rigidbody2D* rigidbody = nullptr;    // the other body, if it has one
    Vec2 relativeVelocity;               // other's velocity minus this side's
    Vec2 normal;                         // from this side towards the other
    Vec2 point;                          // a world point of the contact
};

}  // namespace engine
