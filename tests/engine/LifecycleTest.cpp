/*
 * Checks the order of component callbacks, deferred destruction, activation, scene switches, child
 * lookup and transform composition. Recorder components write their tag and the callback's name to
 * one shared journal, and tests compare its order or look for single entries. Time moves only when
 * a test calls Frames, so what happens within a call can be told apart from what waits for a
 * frame.
 */
#include <string>
#include <vector>

#include "engine/BuildScope.h"
#include "engine/Prefab.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
std::vector<std::string> journal;

class Recorder : public Component {
public:
    std::string tag;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

Recorder* MakeRecorder(const std::string& tag, GameObject* parent = nullptr) {
    auto* object = GameObject::Create(tag, parent);
    auto* recorder = object->AddComponent<Recorder>();
    // The tag is set after AddComponent, so an Awake that ran inside that call would be logged
    // without it. The tests that compare Awake entries therefore build inside a scene builder or
    // under an inactive parent.
    recorder->tag = tag;
    return recorder;
}

int IndexOf(const std::string& entry) {
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (journal[i] == entry) return static_cast<int>(i);
    }
    // Tests also use -1 to check that a callback did not happen.
    return -1;
}

class LifecycleTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The journal is a global that outlives a single test. Clearing it after the base SetUp
        // also drops anything logged during that call.
        journal.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, SceneLoadAwakesAndEnablesEverythingBeforeAnyStart) {
    world.RegisterScene("Level", [] {
        MakeRecorder("a");
        auto* b = MakeRecorder("b");
        MakeRecorder("c", &b->gameObject());
    });
    world.LoadScene("Level");
    Frames(1);  // the switch happens at the end of this frame
    // The whole journal is compared, so this also proves that no Start ran in the frame of the
    // switch.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                                 "c.OnEnable"}));
    Frames(1);
    int lastEnable = IndexOf("c.OnEnable");
    for (auto tag : {"a", "b", "c"}) EXPECT_GT(IndexOf(std::string(tag) + ".Start"), lastEnable) << tag;
    // The object built last must start before the one built first updates. Running Start and
    // Update object by object would put a.Update ahead of c.Start.
    EXPECT_LT(IndexOf("c.Start"), IndexOf("a.Update")) << "every Start runs before the first Update";
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
    struct Reader : Component {
        int value = 0;
        // Tells two failures apart: -1 means Awake never ran, 0 means it ran before the field was
        // set.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Reader* reader = nullptr;
    {
        // Awake is held back until this scope closes, which leaves time to set value after
        // AddComponent has returned.
        BuildScope scope;
        reader = GameObject::Create("r")->AddComponent<Reader>();
        reader->value = 7;
    }
    EXPECT_EQ(reader->seenInAwake, 7);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReportGone) {
    auto* recorder = MakeRecorder("x");
    MakeRecorder("child", &recorder->gameObject());
    Ref<Recorder> handle(recorder);
    Ref<GameObject> objectHandle(&recorder->gameObject());
    Frames(1);
    // Drops the entries from building and the first frame, so the checks below see only what
    // follows Destroy.
    journal.clear();

    Destroy(&recorder->gameObject());
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    // Destroy came before this frame, yet the object is removed only at its end. It must still get
    // OnDisable and OnDestroy, and its child goes with it, but Update must skip it.
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_NE(IndexOf("x.OnDisable"), -1);
    EXPECT_NE(IndexOf("child.OnDestroy"), -1);
    EXPECT_EQ(IndexOf("x.Update"), -1) << "a destroyed object gets no more updates";
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, DeactivatedObjectsNeitherUpdateNorAwakeUntilActivated) {
    auto* parent = GameObject::Create("parent");
    // The child is never switched off itself; the inactive parent alone must hold back its
    // callbacks.
    parent->SetActive(false);
    auto* child = MakeRecorder("child", parent);
    Frames(2);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    // One frame is enough for the child to catch up, from Awake through to its first Update.
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start", "child.Update"}));
    journal.clear();
    parent->SetActive(false);
    // No frame is stepped here, so OnDisable must run inside SetActive.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
    EXPECT_FALSE(child->isActiveAndEnabled());
}

TEST_F(LifecycleTest, InstantiateBuildsTheWholeTreeBeforeAwake) {
    struct Link : Component {
        bool sawSibling = false;
        // The child count is 1 only if Face was attached before Awake ran. The builder adds Link
        // first, so an Awake run straight from AddComponent would see no children.
        void Awake() override { sawSibling = gameObject().transform().childCount() == 1; }
    };
    Prefab prefab{"Block", [](GameObject* parent) {
                      auto* root = GameObject::Create("Block", parent);
                      root->AddComponent<Link>();
                      GameObject::Create("Face", root);
                      return root;
                  }};
    auto* holder = GameObject::Create("holder");
    GameObject* block = Instantiate(prefab, Vec3{2, 3, 0}, holder);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->GetComponent<Link>()->sawSibling);
    EXPECT_EQ(block->transform().parent(), &holder->transform());
    EXPECT_EQ(block->transform().position(), (Vec3{2, 3, 0}));
    // A prefab without a builder gives null instead of an object.
    EXPECT_EQ(Instantiate(Prefab{}, nullptr), nullptr);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneLoads) {
    world.RegisterScene("One", [] {
        auto* keeper = MakeRecorder("keeper");
        // Called while the scene is still being built, so the mark must hold from the object's
        // first scene on.
        DontDestroyOnLoad(&keeper->gameObject());
        MakeRecorder("local");
    });
    world.RegisterScene("Two", [] { MakeRecorder("two"); });
    std::vector<std::string> changes;
    world.AddActiveSceneChangedListener(
        [&](Scene* previous, Scene* next) { changes.push_back(previous->name() + ">" + next->name()); });
    world.LoadScene("One");
    Frames(2);
    world.LoadScene("Two");
    Frames(2);
    EXPECT_NE(world.FindObject("keeper"), nullptr);
    EXPECT_EQ(world.FindObject("local"), nullptr);
    EXPECT_NE(world.FindObject("two"), nullptr);
    EXPECT_NE(IndexOf("local.OnDestroy"), -1);
    EXPECT_EQ(IndexOf("keeper.OnDestroy"), -1);
    EXPECT_EQ(changes, (std::vector<std::string>{"Untitled>One", "One>Two"}));
}

TEST_F(LifecycleTest, ScenesLoadedOverAndOverDoNotPileUp) {
    world.RegisterScene("Gameplay", [] { MakeRecorder("gameplay"); });
    std::vector<std::string> previous;
    // The name is read inside the callback, so the scene being left must still exist when
    // listeners run.
    world.AddActiveSceneChangedListener([&](Scene* before, Scene*) { previous.push_back(before->name()); });
    for (int load = 0; load < 5; ++load) {
        world.LoadScene("Gameplay");
        Frames(1);
    }
    EXPECT_EQ(world.sceneCount(), 1u);
    EXPECT_EQ(world.activeScene()->name(), "Gameplay");
    EXPECT_EQ(world.activeScene()->GetRootGameObjects().size(), 1u);
    // Five loads give five changes: loading the active scene again counts as a switch, though only
    // one scene and one root object remain.
    EXPECT_EQ(previous, (std::vector<std::string>{"Untitled", "Gameplay", "Gameplay", "Gameplay", "Gameplay"}));
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivation) {
    world.RegisterScene("Gameplay", [] { MakeRecorder("gameplay"); });
    auto operation = world.LoadSceneAsync("Gameplay");
    // Holds the load at 0.9 however many frames pass, with nothing from the new scene in the world
    // yet.
    operation->allowSceneActivation = false;
    Frames(30);
    EXPECT_FALSE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_EQ(world.FindObject("gameplay"), nullptr);
    operation->allowSceneActivation = true;
    // Once activation is allowed, a single frame must finish the switch.
    Frames(1);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(world.activeScene()->name(), "Gameplay");
    EXPECT_NE(world.FindObject("gameplay"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneLogsAndChangesNothing) {
    world.LoadScene("Nowhere");
    auto operation = world.LoadSceneAsync("Nowhere");
    Frames(1);
    EXPECT_EQ(world.activeScene()->name(), "Untitled");
    // A load that cannot succeed still reports done, so code waiting on the operation is not
    // stuck.
    EXPECT_TRUE(operation->isDone);
    // One message from the plain load and one from the async load.
    EXPECT_EQ(CountLog("Nowhere"), 2);
}

TEST_F(LifecycleTest, GetComponentInChildrenFollowsHierarchyOrder) {
    auto* root = GameObject::Create("root");
    auto* first = GameObject::Create("first", root);
    auto* second = GameObject::Create("second", root);
    auto* deep = GameObject::Create("deep", first);
    auto* inSecond = second->AddComponent<Recorder>();
    auto* inDeep = deep->AddComponent<Recorder>();
    // The search goes depth first: first and its child deep come before second, though second is
    // nearer to the root.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inDeep);
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inSecond);
    second->SetActive(false);
    // The inactive object is passed over even though it is now first; the true argument below
    // brings it back in.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inDeep);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), inSecond);
    EXPECT_EQ(root->Find("first/deep"), deep);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    child->transform().SetLocalPosition({1, 0, 0});
    // Scaling (1, 0) by 2 gives (2, 0), turning it 90 degrees gives (0, 2), and adding the
    // parent's offset gives (10, 2). Another order of steps would give another point.
    Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().y, 2, 1e-4) << "world position stays when reparented";
}

TEST_F(LifecycleTest, GetComponentSeesAddedAndDestroyedComponentsAtOnce) {
    struct Marker : Component {};
    auto* object = GameObject::Create("o");
    // This miss matters: the lookup after AddComponent must not repeat it.
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    auto* first = object->AddComponent<Marker>();
    EXPECT_EQ(object->GetComponent<Marker>(), first) << "a remembered miss is forgotten when a component arrives";
    auto* second = object->AddComponent<Marker>();
    EXPECT_EQ(object->GetComponent<Marker>(), first);
    // Lookup must skip the component at once, without waiting for the end of the frame.
    Destroy(first);
    EXPECT_EQ(object->GetComponent<Marker>(), second) << "a destroyed component is not found, even this frame";
    Frames(1);
    EXPECT_EQ(object->GetComponent<Marker>(), second);
    // Asking for the base class also finds derived components.
    EXPECT_EQ(object->GetComponent<Component>(), second);
}
