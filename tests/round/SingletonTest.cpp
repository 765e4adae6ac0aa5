/*
 * Sets two singleton bases against each other through small components that count or flag their
 * own start-up work. With the plain base the newest instance takes the registration, the older one
 * stays alive, and asking for an instance falls back to a live one or makes one. With the zarkel
 * base the first instance keeps its place, a later duplicate goes away, and asking does not
 * create. The components are made by one helper, partly inside registered scenes, so the tests can
 * follow which objects outlive a load.
 */
#include "engine/BuildScope.h"
#include "round/Singleton.h"
#include "round/zarkel/Singleton.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
class Controller : public Singleton<Controller> {
public:
    int created = 0;
    void Awake() override {
        Singleton<Controller>::Awake();
        ++created;
    }
};

class Sound : public zarkel::Singleton<Sound> {
public:
    bool didOwnWork = false;
    void Awake() override {
        zarkel::Singleton<Sound>::Awake();
        // The base Awake has to come first, since the duplicate question is asked after it; a copy
        // that is about to go leaves the flag false.
        if (!IsDuplicate()) didOwnWork = true;
    }
};

template <class T>
T* Make(const std::string& name, bool persistent = false) {
    // The scope stays open until the return, so the persistent flag is already set when it closes.
    BuildScope scope;
    auto* component = GameObject::Create(name)->AddComponent<T>();
    component->dontDestroyOnLoad = persistent;
    return component;
}

class SingletonTest : public WorldFixture {};
}  // namespace

TEST_F(SingletonTest, TheLastCreatedInstanceIsRegisteredAndBothStay) {
    auto* first = Make<Controller>("first");
    auto* second = Make<Controller>("second");
    EXPECT_EQ(Controller::Instance(), second);
    Frames(1);
    EXPECT_TRUE(IsLive(first));
    EXPECT_TRUE(IsLive(second));
}

TEST_F(SingletonTest, InstanceCreatesAnObjectWhenNoneExists) {
    Controller* made = Controller::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->created, 1);
    EXPECT_EQ(Controller::Instance(), made);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(SingletonTest, InstanceFindsALiveOneAfterTheRegisteredOneIsDestroyed) {
    auto* first = Make<Controller>("first");
    auto* second = Make<Controller>("second");
    Destroy(&second->gameObject());
    Frames(1);
    // The registered instance is gone, so the older one must be found again; the object count of 1
    // shows that nothing new was made.
    EXPECT_EQ(Controller::Instance(), first);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(SingletonTest, ZarkelKeepsTheFirstAndTheLaterDuplicateDestroysItself) {
    world.RegisterScene("Loading", [] { Make<Sound>("sound", true); });
    world.RegisterScene("Gameplay", [] { Make<Sound>("sound again"); });
    world.LoadScene("Loading");
    Frames(1);
    Sound* first = Sound::Instance();
    ASSERT_NE(first, nullptr);
    world.LoadScene("Gameplay");
    Frames(2);
    EXPECT_EQ(Sound::Instance(), first);
    EXPECT_TRUE(first->didOwnWork);
    EXPECT_EQ(world.FindObject("sound again"), nullptr);
    EXPECT_NE(world.FindObject("sound"), nullptr) << "kept across the load";
}

TEST_F(SingletonTest, ZarkelInstanceIsNullWithoutRegistrationAndNeverCreates) {
    EXPECT_EQ(Sound::Instance(), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
    auto* sound = Make<Sound>("sound");
    EXPECT_EQ(Sound::Instance(), sound);
    Destroy(&sound->gameObject());
    Frames(1);
    EXPECT_EQ(Sound::Instance(), nullptr);
}

TEST_F(SingletonTest, DontDestroyOnLoadIsHonouredByTheBase) {
    world.RegisterScene("A", [] {
        Make<Controller>("kept", true);
        // Made last, so this one holds the registration when scene B drops it, and Instance has to
        // fall back to the kept one.
        Make<Controller>("dropped");
    });
    world.RegisterScene("B", [] {});
    world.LoadScene("A");
    Frames(1);
    world.LoadScene("B");
    Frames(1);
    EXPECT_NE(world.FindObject("kept"), nullptr);
    EXPECT_EQ(world.FindObject("dropped"), nullptr);
    EXPECT_EQ(Controller::Instance()->gameObject().name, "kept");
}
