// The frame's passes skip work they remember as done (no Start pending, one activeInHierarchy per
// object); a component must still start and update as soon as it becomes live by any route.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Counting : public Component {
public:
    int starts = 0;
    int updates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

class UpdatePassTest : public WorldFixture {};

TEST_F(UpdatePassTest, StartsAndUpdatesFollowEveryWayOfBecomingLive) {
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    GameObject* active = GameObject::Create("Active");
    GameObject* child = GameObject::Create("Child", active);
    auto* sibling = GameObject::Create("Sibling", active)->AddComponent<Counting>();
    auto* counting = child->AddComponent<Counting>();
    auto* second = child->AddComponent<Counting>();  // same object: shares the remembered answer

    // Awoken under an active parent, then moved under an inactive one before its first frame.
    child->transform().SetParent(&inactive->transform());
    Frames(3);
    EXPECT_EQ(counting->starts, 0);
    EXPECT_EQ(counting->updates, 0);
    EXPECT_EQ(sibling->updates, 3);

    // Moved back: no SetActive call, only the parent changed.
    child->transform().SetParent(&active->transform());
    Frames(1);
    EXPECT_EQ(counting->starts, 1);
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(second->updates, 1);

    struct Step {
        const char* name;
        void (*change)(GameObject& active, GameObject& inactive, GameObject& child, Counting& counting);
        int updates;  // counting's updates over the next frame
    } steps[] = {
        {"parent deactivated", [](GameObject& a, GameObject&, GameObject&, Counting&) { a.SetActive(false); }, 0},
        {"parent active again", [](GameObject& a, GameObject&, GameObject&, Counting&) { a.SetActive(true); }, 1},
        {"component disabled", [](GameObject&, GameObject&, GameObject&, Counting& c) { c.SetEnabled(false); }, 0},
        {"component enabled", [](GameObject&, GameObject&, GameObject&, Counting& c) { c.SetEnabled(true); }, 1},
        {"moved under the inactive object",
         [](GameObject&, GameObject& i, GameObject& o, Counting&) { o.transform().SetParent(&i.transform()); }, 0},
        {"that object activated", [](GameObject&, GameObject& i, GameObject&, Counting&) { i.SetActive(true); }, 1},
    };
    for (const Step& step : steps) {
        int before = counting->updates;
        step.change(*active, *inactive, *child, *counting);
        Frames(1);
        EXPECT_EQ(counting->updates - before, step.updates) << step.name;
    }
    EXPECT_EQ(counting->starts, 1);

    // A component added later to a live object starts on the next frame, even when nothing
    // else changed.
    auto* late = active->AddComponent<Counting>();
    Frames(1);
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(late->updates, 1);
}

}  // namespace
