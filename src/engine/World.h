#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/ComponentList.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace engine {

class TweenManager;
class PhysicsWorld;

struct WorldOptions {
    std::uint32_t seed = 1;                 // random source seed
    std::unique_ptr<Clock> clock;           // null: a fixed clock at 2026-01-01T12:00:00 local (UTC)
    float fixedDeltaTime = 0.02f;           // physics step, seconds
    int maxFixedStepsPerFrame = 8;          // a long frame catches up at most this many physics steps
};

// Everything the game runs in: objects, scenes, clocks, input, sequences, tweens and physics.
// One world is current at a time; the static facades (Time, Input, Random, SceneManager…) read it.
class World {
public:
    World();
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // One frame of dt seconds of real time.
    void Step(float dt);
    // Frames of dt until seconds of real time have passed.
    void RunFor(float seconds, float dt = 1.f / 60.f);

    TimeState& time() { return time_; }
    // How long the last Step took in wall-clock seconds (its updates, drawing and presenting).
    double lastStepSeconds() const { return lastStepSeconds_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Clock& clock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
    TweenManager& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }

    // Called between LateUpdate and the end-of-frame waits: the front end draws here.
    std::function<void()> onRender;

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Something covers the whole game (a full-screen ad, as a phone would show it): game time stands
    // still and the game's pointer and keys read as idle until every hold is released. Real time,
    // real-time waits and real-time tweens go on.
    void HoldGame() { ++gameHolds_; }
    void ReleaseGame() { gameHolds_ = gameHolds_ > 0 ? gameHolds_ - 1 : 0; }
    bool gameHeld() const { return gameHolds_ > 0; }

    // Objects
    GameObject* CreateObject(std::string name, GameObject* parent);
    void DestroyObject(GameObject* object);
    void DestroyComponent(Component* component);
    void MarkDontDestroyOnLoad(GameObject* object);
    void SetObjectActive(GameObject& object, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Moves whenever, in any world, an object is made, destroyed or (de)activated or a component
    // added or destroyed: caches of what is live (the interface's hit lists) compare it.
    static unsigned long long structureChanges() { return structureChanges_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : components_) {
            if (!Findable(*component, includeInactive)) continue;
            if (auto* found = dynamic_cast<T*>(component)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (Component* component : components_) {
            if (!Findable(*component, includeInactive)) continue;
            if (auto* found = dynamic_cast<T*>(component)) result.push_back(found);
        }
        return result;
    }
    GameObject* FindObject(const std::string& name) const;

    // The live components of one kind (enabled, on active objects, not being destroyed), in
    // creation order; no walk over the world.
    template <class Visit>
    void ForEachLive(ComponentKind kind, Visit&& visit) {
        kindLists_[static_cast<std::size_t>(kind)].ForEach(nextComponentOrder_, [&](Component& component) {
            if (Live(component)) visit(component);
        });
    }
    // An object was reparented and its activity in the hierarchy changed.
    void ActivityMoved(GameObject& object) { RelistSubtree(object); }

    // Scenes
    void RegisterScene(const std::string& name, SceneManager::Builder builder);
    bool HasScene(const std::string& name) const { return builders_.contains(name); }
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    Scene* dontDestroyOnLoadScene() const { return persistentScene_.get(); }
    // The scenes kept: the active one (and any an object still names); unloaded ones are dropped.
    std::size_t sceneCount() const { return scenes_.size(); }
    int AddActiveSceneChangedListener(SceneManager::ActiveSceneChanged listener);
    void RemoveActiveSceneChangedListener(int id);

    // Sequences
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences(const Component& owner);
    std::size_t runningSequenceCount() const;

    // Build scopes (see BuildScope)
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

private:
    friend class GameObject;

    void Attach(GameObject& object, std::unique_ptr<Component> component);
    static bool Findable(const Component& component, bool includeInactive);
    static bool Live(const Component& component) {
        return !component.destroyed_ && component.enabled_ && !component.gameObject().IsDestroying() &&
               component.gameObject().activeInHierarchy();
    }
    // Brings the component's list entries in line with its state.
    void Relist(Component& component);
    void RelistSubtree(GameObject& object);
    void Unlist(Component& component);

    void Activate(Component& component);
    void Deactivate(Component& component);
    void PropagateActive(GameObject& object, bool wasActive);
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates(void (Component::*hook)(), ComponentList& list, unsigned char emptyBit);
    void ResumeSequences(bool endOfFrame);
    void Resume(SequenceRunner& runner);
    bool Ready(const SequenceRunner& runner, bool endOfFrame) const;
    void SweepSequences();
    void FlushDestroyed();
    void DestroyNow(std::vector<GameObject*> roots);
    void ProcessSceneLoad();
    void SwitchScene(const std::string& name);
    void ForgetUnloadedScenes();
    bool Usable(const Component& component) const;
    static void StructureChanged() { ++structureChanges_; }

    TimeState time_;
    Input input_;
    Random random_;
    std::unique_ptr<Clock> clock_;
    int maxFixedSteps_;
    double fixedAccumulator_ = 0;
    double lastStepSeconds_ = 0;
    int gameHolds_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // Live components waiting for Start, and those whose FixedUpdate, Update, LateUpdate may do work.
    ComponentList starts_, fixedUpdates_, updates_, lateUpdates_;
    ComponentList kindLists_[static_cast<std::size_t>(ComponentKind::Count)];
    unsigned long long nextComponentOrder_ = 0;
    std::vector<Ref<Component>> pendingActivation_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    int buildDepth_ = 0;
    static inline unsigned long long structureChanges_ = 1;

    std::map<std::string, SceneManager::Builder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistentScene_;
    Scene* activeScene_ = nullptr;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::map<int, SceneManager::ActiveSceneChanged> sceneListeners_;
    int nextListenerId_ = 1;
    int nextSceneHandle_ = 1;

    std::vector<std::shared_ptr<SequenceRunner>> sequences_;
    bool inSequencePass_ = false;

    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    World* previous_ = nullptr;
};

}  // namespace engine
