/*
 * Records contact begins as entries that can be read after the step. BeginContact copies the data
 * out at once, because the b2Contact belongs to Box2D and may be gone by the time Take empties the
 * list.
 */
#include "engine/physics/ContactQueue.h"

#include "engine/physics/Collider2D.h"

namespace engine {

namespace {
// PhysicsWorld::CreateFixture stores the collider's address in the fixture's user data.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}
}  // namespace

void ContactQueue::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    Entry entry;
    entry.a = a;
    entry.b = b;
    entry.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    entry.normal = {manifold.normal.x, manifold.normal.y};
    // Sensor contacts have no manifold points, so their point keeps its default.
    if (contact->GetManifold()->pointCount > 0) entry.point = {manifold.points[0].x, manifold.points[0].y};
    // Read now, because solving the contact changes the velocities and handlers want those of the
    // impact.
    b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
    entry.velocityA = {va.x, va.y};
    entry.velocityB = {vb.x, vb.y};
    entries_.push_back(std::move(entry));
}

std::vector<ContactQueue::Entry> ContactQueue::Take() {
    std::vector<Entry> taken;
    taken.swap(entries_);
    return taken;
}

}  // namespace engine
