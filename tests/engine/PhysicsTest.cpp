/*
 * Runs rigid bodies and colliders in a stepped world and checks positions, contact messages and
 * sleep state. Floor and Ball build the common setup, and a ContactCounter on both tallies enter
 * messages under the other object's name. Tests let time pass with Seconds or Frames and then
 * compare transforms and tallies. Most positions have a tolerance, but a repeated run and a
 * sleeping body must match exactly.
 */
#include <map>

#include <box2d/box2d.h>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
// Counts the contact messages an object receives, and when (physics step or later).
class ContactCounter : public Component {
public:
    // Keyed by the other object's name, so objects that share a name share a count.
    std::map<std::string, int> collisions;
    std::map<std::string, int> triggers;
    bool destroySelfOnContact = false;
    std::string deactivateOnContact;  // name of the other object to switch off

    void OnCollisionEnter2D(const Collision2D& collision) override {
        ++collisions[collision.gameObject->name];
        React(*collision.gameObject);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        ++triggers[other.gameObject().name];
        React(other.gameObject());
    }

private:
    // Runs inside the contact callback, which is the point: objects are destroyed or switched off
    // while contacts are still being reported.
    void React(GameObject& other) {
        if (destroySelfOnContact) Destroy(&gameObject());
        if (other.name == deactivateOnContact) other.SetActive(false);
    }
};

// One unit high and centred at -0.5, so its top lies at y = 0. It has no Rigidbody2D and stays
// where it is put.
GameObject* Floor() {
    auto* floor = GameObject::Create("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    floor->AddComponent<ContactCounter>();
    return floor;
}

GameObject* Ball(const std::string& name, Vec3 position) {
    auto* ball = GameObject::Create(name);
    ball->transform().SetPosition(position);
    ball->AddComponent<Rigidbody2D>();
    // With this radius a ball at rest on the floor has its centre at y = 0.25.
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    ball->AddComponent<ContactCounter>();
    return ball;
}

class PhysicsTest : public WorldFixture {};
}  // namespace

TEST_F(PhysicsTest, DynamicBodiesFallAndWriteBackToTheirTransform) {
    auto* ball = Ball("ball", {0, 5, 0});
    Seconds(0.5f);
    float y = ball->transform().position().y;
    // Free fall covers half of 9.81 times 0.25, about 1.23 units in half a second. Asking for 80%
    // of that, about 0.98, leaves room for the error of stepping.
    EXPECT_LT(y, 5 - 0.5f * 9.81f * 0.25f * 0.8f);
    EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().y, -3);
}

TEST_F(PhysicsTest, GravityScaleZeroKeepsABodyStillAndVelocityMovesIt) {
    auto* ball = Ball("ball", {0, 5, 0});
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({2, 0});
    Seconds(1);
    EXPECT_NEAR(ball->transform().position().x, 2, 0.05f);
    EXPECT_NEAR(ball->transform().position().y, 5, 1e-3f);
}

TEST_F(PhysicsTest, SolidContactReachesBothObjectsOnceAfterTheStep) {
    auto* floor = Floor();
    auto* ball = Ball("ball", {0, 1, 0});
    Seconds(2);
    // Comparing the whole map proves that the ball touched nothing else and that two seconds on
    // the floor still count as one enter.
    EXPECT_EQ(ball->GetComponent<ContactCounter>()->collisions, (std::map<std::string, int>{{"floor", 1}}));
    EXPECT_EQ(floor->GetComponent<ContactCounter>()->collisions, (std::map<std::string, int>{{"ball", 1}}));
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f) << "resting on the floor";
}

TEST_F(PhysicsTest, TriggerContactReachesBothObjectsOnceAndPushesNothing) {
    auto* zone = GameObject::Create("zone");
    zone->transform().SetPosition({0, 2, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    // The zone spans y from 1.75 to 2.25, in the ball's path. In 1.5 seconds the ball falls about
    // 11 units, so it ends well below zero unless something stops it.
    box->SetTrigger(true);
    box->SetSize({4, 0.5f});
    zone->AddComponent<ContactCounter>();
    auto* ball = Ball("ball", {0, 4, 0});
    Seconds(1.5f);
    EXPECT_EQ(ball->GetComponent<ContactCounter>()->triggers, (std::map<std::string, int>{{"zone", 1}}));
    EXPECT_EQ(zone->GetComponent<ContactCounter>()->triggers, (std::map<std::string, int>{{"ball", 1}}));
    EXPECT_TRUE(ball->GetComponent<ContactCounter>()->collisions.empty());
    EXPECT_LT(ball->transform().position().y, 0) << "fell through the trigger";
}

TEST_F(PhysicsTest, DestroyingOrDeactivatingInsideAContactCallbackIsSafe) {
    auto* floor = Floor();
    // Covers both cases in one run: the floor switches off the ball that hit it, and the second
    // ball destroys itself. Box2D forbids removing bodies during its step, so the removal has to
    // happen outside it.
    floor->GetComponent<ContactCounter>()->deactivateOnContact = "first";
    auto* first = Ball("first", {-1, 1, 0});
    auto* second = Ball("second", {1, 1, 0});
    second->GetComponent<ContactCounter>()->destroySelfOnContact = true;
    Ref<GameObject> secondHandle(second);
    Seconds(2);
    EXPECT_FALSE(secondHandle);
    EXPECT_FALSE(first->activeSelf());
    // Switching an object off must remove its body just as destroying it does.
    EXPECT_EQ(world.physics().bodyCount(), 1) << "only the floor's body remains";
}

TEST_F(PhysicsTest, CodeMovedTransformsArePushedToTheirBodies) {
    auto* floor = Floor();
    auto* ball = Ball("ball", {0, 1, 0});
    Seconds(1);
    // The new position must reach the body before the step; otherwise writing the body back would
    // return the ball to the floor.
    ball->transform().SetPosition({3, 6, 0});
    Frames(1);
    EXPECT_NEAR(ball->transform().position().x, 3, 1e-3f);
    EXPECT_GT(ball->transform().position().y, 5.5f);
    floor->transform().SetPosition({0, 4, 0});  // a static body moved under the ball
    Seconds(1);
    // The floor's top is now at 4.5, and the ball's radius adds 0.25.
    EXPECT_NEAR(ball->transform().position().y, 4.75f, 0.05f);
}

TEST_F(PhysicsTest, SameSeedGivesTheSameBodyPositionsAfterAThousandFrames) {
    auto simulate = [](std::uint32_t seed) {
        WorldOptions options;
        options.seed = seed;
        // Floor and Ball name no world, so this relies on them building into the newest one. The
        // seed must be in the options before construction.
        World local(std::move(options));
        Floor();
        std::vector<GameObject*> balls;
        for (int i = 0; i < 20; ++i) {
            // Values in a braced list are evaluated left to right, so x is drawn before y on every
            // compiler.
            balls.push_back(Ball("b", {Random::Range(-5.f, 5.f), Random::Range(1.f, 10.f), 0}));
        }
        for (int i = 0; i < 1000; ++i) local.Step(1.f / 60.f);
        std::vector<float> positions;
        for (auto* ball : balls) {
            positions.push_back(ball->transform().position().x);
            positions.push_back(ball->transform().position().y);
        }
        return positions;
    };
    auto first = simulate(7);
    // Compares floats exactly, because a tiny difference early on can grow over 1000 steps.
    EXPECT_EQ(first, simulate(7));
    EXPECT_NE(first, simulate(8));
}

TEST_F(PhysicsTest, AMirroredObjectKeepsItsColliderSize) {
    Floor();
    auto* box = GameObject::Create("mirrored");
    box->transform().SetPosition({0, 2, 0});
    // A negative scale must flip the object without giving the collider a negative width.
    box->transform().SetLocalScale({-1, 1, 1});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->SetSize({2, 1});
    Seconds(2);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f) << "a 1-high box rests with its centre half a unit up";
    ASSERT_NE(box->GetComponent<BoxCollider2D>()->fixture(), nullptr);
    // A box has a single child shape, at index 0. Box2D's bounds can include a thin skin around
    // the shape, which fits in the tolerance.
    b2AABB bounds = box->GetComponent<BoxCollider2D>()->fixture()->GetAABB(0);
    EXPECT_NEAR(bounds.upperBound.x - bounds.lowerBound.x, 2, 0.05f);
}

TEST_F(PhysicsTest, ABodyFrozenOnXIsNotPushedSidewaysButStillFalls) {
    Floor();
    auto* frozen = Ball("frozen", {0, 3, 0});
    frozen->GetComponent<Rigidbody2D>()->SetFreezePositionX(true);
    // The gap between the surfaces is 3.5 units, which 6 units per second closes in about 0.58
    // seconds. Falling to the floor takes about 0.75, so the two meet in the air.
    auto* free = Ball("free", {4, 3.1f, 0});
    Frames(1);
    frozen->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});  // no sideways start either
    free->GetComponent<Rigidbody2D>()->SetVelocity({-6, 0});   // and a ball thrown into it
    Seconds(2);
    EXPECT_NEAR(frozen->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(frozen->transform().position().y, 0.25f, 0.02f) << "it fell onto the floor";
    // Indexing a name that was never counted adds it with 0, so a miss fails the check.
    EXPECT_GT(frozen->GetComponent<ContactCounter>()->collisions["free"], 0) << "the thrown ball did reach it";
}

TEST_F(PhysicsTest, ASleepingBodyStaysPutUntilWokenAndThenFalls) {
    auto* ball = Ball("ball", {0, 5, 0});
    auto* body = ball->GetComponent<Rigidbody2D>();
    // Lets the ball pick up speed first, so Sleep has to stop a moving body.
    Frames(3);
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    float y = ball->transform().position().y;
    Seconds(1);
    // An exact comparison, since a sleeping body must not drift at all.
    EXPECT_EQ(ball->transform().position().y, y);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    Seconds(0.5f);
    // Half a second of falling from rest covers about 1.2 units, well past the 0.5 asked for.
    EXPECT_LT(ball->transform().position().y, y - 0.5f);
}
