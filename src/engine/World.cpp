/*
 * Owns the objects, scenes, sequences, tweens and physics of one world and advances them a frame
 * at a time. Step moves the clocks, runs the component and sequence passes, and only then carries
 * out requested destruction and scene switches. Relist and Unlist keep the per-pass lists in line
 * with which components are live, while Activate and Deactivate pair the hooks. During a build
 * activation is queued, so Awake sees a finished hierarchy. The facades at the end forward to the
 * current world.
 */
#include "engine/World.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "engine/BuildScope.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Prefab.h"
#include "engine/Trace.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// A new world remembers the one before it in previous_ and puts it back when destroyed, so nested
// worlds have to end in reverse order of creation.
World* currentWorld = nullptr;

// Used when the options bring no clock, so that such worlds start from the same date and hour.
std::unique_ptr<Clock> DefaultClock() {
    DateTime start;
    start.year = 2026;
    start.month = 1;
    start.day = 1;
    start.hour = 12;
    return FixedClock::AtLocal(start);
}
}  // namespace

World::World() : World(WorldOptions{}) {}

World::World(WorldOptions options)
    : random_(options.seed),
      clock_(options.clock ? std::move(options.clock) : DefaultClock()),
      maxFixedSteps_(options.maxFixedStepsPerFrame) {
    time_.fixedDeltaTime = options.fixedDeltaTime;
    previous_ = currentWorld;
    currentWorld = this;
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    // Objects made before the first scene load need an active scene to belong to.
    scenes_.push_back(std::make_unique<Scene>("Untitled", nextSceneHandle_++));
    activeScene_ = scenes_.back().get();
    tweens_ = std::make_unique<TweenManager>();
    physics_ = std::make_unique<PhysicsWorld>(time_.fixedDeltaTime);
}

World::~World() {
    // Hooks called below may ask for the current world, which has to be this one even if another
    // stepped last.
    currentWorld = this;
    // Clearing destroys the coroutine frames while the objects they refer to still exist.
    sequences_.clear();
    tweens_->KillAll();
    std::vector<GameObject*> roots;
    for (auto& object : objects_) {
        if (!object->transform().parent()) roots.push_back(object.get());
    }
    DestroyNow(roots);
    // Tweens and physics go after the objects, because destroy hooks may still use them.
    tweens_.reset();
    physics_.reset();
    MainThreadDispatcher::Clear();
    currentWorld = previous_;
}

World& World::Current() {
    if (!currentWorld) {
        Log::Error("no world is running");
        // A reference cannot express absence; callers that may run without a world use
        // CurrentOrNull.
        std::abort();
    }
    return *currentWorld;
}

World* World::CurrentOrNull() { return currentWorld; }

// ---- frame loop ------------------------------------------------------------------------------

void World::Step(float dt) {
    auto started = std::chrono::steady_clock::now();
    currentWorld = this;
    // A negative step counts as 0, so time does not run backwards.
    if (dt < 0) dt = 0;
    time_.unscaledDeltaTime = dt;
    // While the game is held or the scale is 0, only game time stops; unscaled time and the frame
    // count go on. At scale 0.5, a step of 0.02 gives 0.01.
    time_.deltaTime = gameHeld() ? 0.f : dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    clock_->Advance(dt);

    MainThreadDispatcher::Drain();
    // Starts come before the updates because RunUpdates passes over components that have not
    // started. Late updates come after sequences and tweens, so they see what both moved this
    // frame.
    RunStarts();
    RunFixedSteps();
    RunUpdates(&Component::Update, updates_, Component::UpdateHook);
    ResumeSequences(false);
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    RunUpdates(&Component::LateUpdate, lateUpdates_, Component::LateUpdateHook);
    if (onRender) onRender();
    ResumeSequences(true);
    // Finished runners are dropped outside the two sequence passes, since removing one would shift
    // the indexes those passes walk by.
    SweepSequences();
    FlushDestroyed();
    ProcessSceneLoad();
    input_.EndFrame();
    lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void World::RunFor(float seconds, float dt) {
    // Rounds to the nearest whole frame: 1 second at a dt of 0.3 gives 3.83, cut to 3 frames. dt
    // must be above 0.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool World::Usable(const Component& component) const {
    return !component.destroyed_ && !component.gameObject().IsDestroying() && component.isActiveAndEnabled();
}

void World::RunStarts() {
    if (starts_.empty()) return;
    // Components made during the pass start next frame.
    starts_.ForEach(nextComponentOrder_, [this](Component& component) {
        if (component.started_) {
            starts_.Remove(component.order_);
            return;
        }
        // Not awake or not usable yet: the component stays listed and is tried again next frame.
        if (!component.awoken_ || !Usable(component)) return;
        // Marked and unlisted before the call, so Start runs once even if it switches its own
        // component off and on, which would otherwise list it again.
        component.started_ = true;
        starts_.Remove(component.order_);
        component.Start();
    });
}

void World::RunFixedSteps() {
    // Game time gathers here and is spent in whole steps: with a step of 0.02, a frame of 0.05
    // runs two and carries 0.01 over.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // The tolerance lets a remainder that rounding left just short of a step still count as one.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < maxFixedSteps_) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        RunUpdates(&Component::FixedUpdate, fixedUpdates_, Component::FixedUpdateHook);
        physics_->Step();
    }
    // At the cap the leftover is dropped, so a long frame slows physics down instead of leaving a
    // backlog for the frames after it.
    if (steps == maxFixedSteps_) fixedAccumulator_ = 0;
}

// Shared by the fixed, normal and late passes. hook and emptyBit have to name the same hook, or a
// component would be dropped from the wrong list.
void World::RunUpdates(void (Component::*hook)(), ComponentList& list, unsigned char emptyBit) {
    list.ForEach(nextComponentOrder_, [&](Component& component) {
        if (!component.started_ || !Live(component)) return;
        (component.*hook)();
        // The base's empty hook ran: this component has nothing to do in this pass, ever.
        if (component.emptyHooks_ & emptyBit) list.Remove(component.order_);
    });
}

void World::SendApplicationPause(bool paused) {
    // Works on a copy, because a handler may attach or destroy components; the Ref test passes
    // over those that died meanwhile. Disabled components are told too, provided they have awoken.
    std::vector<Ref<Component>> targets(components_.begin(), components_.end());
    for (auto& component : targets) {
        if (component && component->awoken_) component->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    std::vector<Ref<Component>> targets(components_.begin(), components_.end());
    for (auto& component : targets) {
        if (component && component->awoken_) component->OnApplicationQuit();
    }
}

// ---- objects and components ------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    // The active scene is used whatever scene the parent belongs to.
    raw->scene_ = activeScene_;
    objects_.push_back(std::move(object));
    StructureChanged();
    // Passing false keeps the local values, so the object is placed relative to its parent.
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

void World::Attach(GameObject& object, std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = &object;
    // Orders only grow. Passes take the counter's value as their bound, which leaves out
    // components attached while they run.
    raw->order_ = nextComponentOrder_++;
    object.components_.push_back(std::move(component));
    object.ForgetLookups();
    components_.push_back(raw);
    StructureChanged();
    // Listed before activation, so Awake and OnEnable already find the component in the lists.
    Relist(*raw);
    if (building()) {
        pendingActivation_.emplace_back(raw);
    } else {
        Activate(*raw);
    }
}

void World::Relist(Component& component) {
    // Compares what should be with listed_, so a repeated call changes nothing.
    bool wanted = Live(component);
    if (wanted == component.listed_) return;
    if (!wanted) {
        Unlist(component);
        return;
    }
    component.listed_ = true;
    unsigned long long order = component.order_;
    // A component that is switched off and on again does not get a second Start, and hooks known
    // to be empty stay out of their pass.
    if (!component.started_) starts_.Add(component, order);
    if (!(component.emptyHooks_ & Component::FixedUpdateHook)) fixedUpdates_.Add(component, order);
    if (!(component.emptyHooks_ & Component::UpdateHook)) updates_.Add(component, order);
    if (!(component.emptyHooks_ & Component::LateUpdateHook)) lateUpdates_.Add(component, order);
    for (std::size_t kind = 0; kind < std::size(kindLists_); ++kind) {
        if (component.IsKind(static_cast<ComponentKind>(kind))) kindLists_[kind].Add(component, order);
    }
}

void World::Unlist(Component& component) {
    if (!component.listed_) return;
    component.listed_ = false;
    unsigned long long order = component.order_;
    // Relist may have left some lists out, so Remove has to accept an order that is absent.
    starts_.Remove(order);
    fixedUpdates_.Remove(order);
    updates_.Remove(order);
    lateUpdates_.Remove(order);
    for (std::size_t kind = 0; kind < std::size(kindLists_); ++kind) {
        if (component.IsKind(static_cast<ComponentKind>(kind))) kindLists_[kind].Remove(order);
    }
}

// Walks the whole subtree because activity is inherited; where nothing changed, Relist returns
// early.
void World::RelistSubtree(GameObject& object) {
    for (auto& component : object.components_) Relist(*component);
    for (Transform* child : object.transform().children()) RelistSubtree(child->gameObject());
}

// Awake runs once in a component's life, even when the component is disabled, and OnEnable once
// per enabling. The flags are set before the calls, so a hook that leads back here does not repeat
// itself.
void World::Activate(Component& component) {
    if (component.destroyed_ || !component.gameObject().activeInHierarchy()) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    // Awake may have switched things off again.
    if (component.enabled_ && !component.enableCalled_ && !component.destroyed_ &&
        component.gameObject().activeInHierarchy()) {
        component.enableCalled_ = true;
        component.OnEnable();
    }
}

// OnDisable is called only where OnEnable was, which keeps the two paired. SetComponentEnabled
// does not come this way, so disabling a component leaves its sequences running.
void World::Deactivate(Component& component) {
    StopAllSequences(component);
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        component.OnDisable();
    }
}

void World::EndBuild() {
    // Only the outermost scope activates; a nested one, as when a prefab builds another, merely
    // lowers the depth.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Taken out before any hook runs, because a hook may open a build of its own and fill the
    // queue again.
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    for (auto& component : pending) {
        if (component) Activate(*component);
    }
}

void World::SetObjectActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    // Sampled before the flag changes: under an inactive parent the object is inactive both before
    // and after, so lists and hooks are left alone.
    bool wasActive = object.activeInHierarchy();
    object.activeSelf_ = active;
    GameObject::ActivityChanged();
    StructureChanged();
    // Lists are settled for the whole subtree before the first hook, so a hook that searches them
    // sees the new state.
    if (wasActive != object.activeInHierarchy()) RelistSubtree(object);
    PropagateActive(object, wasActive);
}

void World::PropagateActive(GameObject& object, bool wasActive) {
    bool nowActive = object.activeInHierarchy();
    // Also ends the walk at a child whose state an earlier hook has already turned back.
    if (wasActive == nowActive) return;
    // Snapshot: hooks may add or remove components and children.
    std::vector<Ref<Component>> components;
    for (auto& component : object.components_) components.emplace_back(component.get());
    for (auto& component : components) {
        if (!component) continue;
        if (nowActive) {
            if (building()) pendingActivation_.push_back(component);
            else Activate(*component);
        } else {
            Deactivate(*component);
        }
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object.transform().children()) children.emplace_back(&child->gameObject());
    for (auto& child : children) {
        // A child that is switched off itself was inactive before and stays so; its branch has
        // nothing to announce.
        if (child && child->activeSelf_) PropagateActive(*child, wasActive);
    }
}

void World::SetComponentEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) return;
    component.enabled_ = enabled;
    Relist(component);
    // On an inactive object no hook runs now; Activate reads the flag once the object becomes
    // active.
    if (!component.gameObject().activeInHierarchy() || component.destroyed_) return;
    if (enabled) {
        if (building()) pendingActivation_.emplace_back(&component);
        else Activate(component);
    } else if (component.enableCalled_) {
        // Cleared before the call, so a hook that toggles the component cannot get a second
        // OnDisable for the same OnEnable.
        component.enableCalled_ = false;
        component.OnDisable();
    }
}

// Flags the whole subtree and unlists its components at once, but leaves hooks and freeing to
// FlushDestroyed. One pending entry for the top object is enough, as DestroyNow collects the
// children.
void World::DestroyObject(GameObject* object) {
    if (!IsLive(object) || object->destroying_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroying_ = true;
        for (auto& component : o.components_) Unlist(*component);
        for (Transform* child : o.transform().children()) mark(child->gameObject());
    };
    mark(*object);
    StructureChanged();
    pendingDestroyObjects_.emplace_back(object);
}

void World::DestroyComponent(Component* component) {
    if (!IsLive(component) || component->destroyed_) return;
    // Set at once, so a second request returns early and searches no longer find the component,
    // though it is freed only in FlushDestroyed.
    component->destroyed_ = true;
    Unlist(*component);
    component->gameObject().ForgetLookups();
    StructureChanged();
    pendingDestroyComponents_.emplace_back(component);
}

void World::MarkDontDestroyOnLoad(GameObject* object) {
    if (!IsLive(object)) return;
    // The mark goes to the root because SwitchScene picks roots, and a root that stays keeps its
    // subtree. The children's own scene_ is not changed.
    GameObject& root = object->transform().root()->gameObject();
    root.dontDestroyOnLoad_ = true;
    root.scene_ = persistentScene_.get();
}

bool World::Findable(const Component& component, bool includeInactive) {
    if (component.destroyed_ || component.gameObject().IsDestroying()) return false;
    return includeInactive || component.gameObject().activeInHierarchy();
}

GameObject* World::FindObject(const std::string& name) const {
    // Scans in creation order, so among active objects sharing a name the oldest wins.
    for (auto& object : objects_) {
        if (object->name == name && !object->destroying_ && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
}

void World::FlushDestroyed() {
    // Destroy hooks can destroy more; keep going until nothing is pending.
    for (int round = 0; round < 16 && (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty());
         ++round) {
        // Emptied before the hooks run, so a hook that destroys another component adds to the next
        // round and not to the list being walked.
        auto components = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& component : components) {
            if (!component) continue;
            Component* raw = component.Get();
            // The hooks need a live component, so it is marked dead only after them and freed
            // last, by the erase from its object's list.
            Deactivate(*raw);
            if (raw->awoken_) raw->OnDestroy();
            Unlist(*raw);
            raw->MarkDead();
            std::erase(components_, raw);
            auto& owned = raw->gameObject().components_;
            std::erase_if(owned, [raw](auto& c) { return c.get() == raw; });
        }
        auto objects = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        std::vector<GameObject*> roots;
        for (auto& object : objects) {
            if (object) roots.push_back(object.Get());
        }
        DestroyNow(roots);
    }
}

// Works in passes over the whole set: collect, flag, disable, destroy, unlink, free. The OnDisable
// pass is over before the first OnDestroy, and objects are freed only once the hooks have run, so
// a hook can still reach its doomed neighbours.
void World::DestroyNow(std::vector<GameObject*> roots) {
    std::vector<GameObject*> doomed;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        doomed.push_back(o);
        for (Transform* child : o->transform().children()) collect(&child->gameObject());
    };
    for (GameObject* root : roots) {
        if (std::find(doomed.begin(), doomed.end(), root) == doomed.end()) collect(root);
    }
    for (GameObject* object : doomed) {
        object->destroying_ = true;
        object->ForgetLookups();
    }
    StructureChanged();
    for (GameObject* object : doomed) {
        for (auto& component : object->components_) Deactivate(*component);
    }
    for (GameObject* object : doomed) {
        for (auto& component : object->components_) {
            if (component->awoken_ && !component->destroyed_) {
                component->destroyed_ = true;
                object->ForgetLookups();
                component->OnDestroy();
            }
            component->destroyed_ = true;
            Unlist(*component);
            component->MarkDead();
        }
        object->MarkDead();
    }
    // Unlink from surviving parents, then free children before parents.
    for (GameObject* object : doomed) {
        Transform* parent = object->transform().parent();
        // Links between two doomed objects are left as they are, since both ends go.
        if (parent && !parent->gameObject().IsDestroying()) object->transform().SetParent(nullptr, false);
    }
    // components_ and the activation queue are purged before objects_: erasing an object frees its
    // components, and the test here still reads them.
    std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(pendingActivation_, [](auto& c) { return !c; });
    std::erase_if(objects_, [](auto& o) { return !o->IsAlive(); });
}

// ---- scenes ----------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneManager::Builder builder) {
    // Registering a name again replaces its builder.
    builders_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error(fmt::format("Scene '{}' couldn't be loaded: no such scene", name));
        return;
    }
    // Only noted here; ProcessSceneLoad switches at the end of the frame. A later call in the same
    // frame overrides this one.
    pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName = name;
    if (!HasScene(name)) {
        Log::Error(fmt::format("Scene '{}' couldn't be loaded: no such scene", name));
        // Done is reported on failure too, so code waiting for the operation is not held forever;
        // progress stays 0.
        operation->isDone = true;
        return operation;
    }
    pendingAsync_ = operation;
    return operation;
}

void World::ProcessSceneLoad() {
    if (pendingAsync_) {
        pendingAsync_->progress = 0.9f;
        if (pendingAsync_->allowSceneActivation) {
            // Moved out before the switch, because the builder or a listener may ask for another
            // background load, which then waits for the next frame.
            auto operation = std::move(pendingAsync_);
            pendingAsync_.reset();
            SwitchScene(operation->sceneName);
            operation->progress = 1;
            operation->isDone = true;
        }
    }
    // Handled after the background load, so if both are due in one frame the plain load ends up
    // active.
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchScene(name);
    }
}

void World::SwitchScene(const std::string& name) {
    Scene* previous = activeScene_;
    std::vector<GameObject*> roots;
    for (auto& object : objects_) {
        if (!object->transform().parent() && object->scene_ != persistentScene_.get()) roots.push_back(object.get());
    }
    DestroyNow(roots);
    // Only marked for now: the listeners below still receive this pointer, and
    // ForgetUnloadedScenes frees the scene after them.
    if (previous) previous->loaded_ = false;
    scenes_.push_back(std::make_unique<Scene>(name, nextSceneHandle_++));
    // Set before the build, because CreateObject assigns new objects to the active scene.
    activeScene_ = scenes_.back().get();
    {
        // The inner block closes the build before the event and the listeners, so the new objects
        // have awoken by then.
        BuildScope scope;
        builders_[name]();
    }
    Trace::Emit("scene", {{"name", name}});
    // Copied, because a listener may add or remove listeners during the calls.
    auto listeners = sceneListeners_;
    for (auto& [id, listener] : listeners) listener(previous, activeScene_);
    ForgetUnloadedScenes();
}

void World::ForgetUnloadedScenes() {
    // An object made while its scene was being unloaded still names it: that scene stays.
    std::set<const Scene*> named;
    for (auto& object : objects_) named.insert(object->scene_);
    std::erase_if(scenes_, [&named](const std::unique_ptr<Scene>& scene) {
        return !scene->loaded_ && !named.contains(scene.get());
    });
}

int World::AddActiveSceneChangedListener(SceneManager::ActiveSceneChanged listener) {
    int id = nextListenerId_++;
    sceneListeners_[id] = std::move(listener);
    return id;
}

void World::RemoveActiveSceneChangedListener(int id) { sceneListeners_.erase(id); }

// ---- sequences -------------------------------------------------------------------------------

SequenceHandle World::StartSequence(Component& owner, Sequence sequence) {
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
        Log::Warning(fmt::format("sequence not started: object '{}' is inactive", owner.gameObject().name));
        return {};
    }
    // An empty or finished sequence gets no runner; the handle returned reports that it is not
    // running.
    if (sequence.done()) return {};
    auto runner = std::make_shared<SequenceRunner>();
    runner->owner = &owner;
    runner->ownerAlive = owner.AliveToken();
    runner->root = std::move(sequence);
    // Waits find their runner through this plain pointer, and the shared_ptr in sequences_ keeps
    // the runner in place.
    runner->root.handle().promise().runner = runner.get();
    runner->leaf = runner->root.handle();
    // Listed before the first resume, because the body runs at once up to its first wait and may
    // itself call StopAllSequences.
    sequences_.push_back(runner);
    Resume(*runner);
    return SequenceHandle(runner);
}

void World::Resume(SequenceRunner& runner) {
    // Cleared first, since the body sets it again at its next wait. running keeps SweepSequences
    // from destroying a coroutine that is still executing.
    runner.waiting = false;
    runner.running = true;
    runner.leaf.resume();
    runner.running = false;
}

void World::StopSequence(const SequenceHandle& handle) {
    // Only flagged, so a sequence can stop itself: it runs on to its next wait and is freed in a
    // later sweep.
    if (auto runner = handle.runner()) runner->stopped = true;
}

void World::StopAllSequences(const Component& owner) {
    for (auto& runner : sequences_) {
        if (runner->owner == &owner) runner->stopped = true;
    }
}

std::size_t World::runningSequenceCount() const {
    return std::count_if(sequences_.begin(), sequences_.end(), [](auto& r) { return !r->Finished(); });
}

bool World::Ready(const SequenceRunner& runner, bool endOfFrame) const {
    if (!runner.waiting) return false;
    const SequenceWait& wait = runner.wait;
    // These waits skip the frame check below: one begun during Update resumes after rendering in
    // the same frame.
    if (endOfFrame) return wait.kind == SequenceWait::Kind::EndOfFrame;
    if (wait.kind == SequenceWait::Kind::EndOfFrame) return false;
    // A wait begun in this frame sits the frame out, even when its time has already come.
    if (wait.frame >= time_.frameCount) return false;
    switch (wait.kind) {
        case SequenceWait::Kind::NextFrame: return true;
        // The tolerance absorbs rounding: an until of 1.0 counts as reached at 0.9999995.
        case SequenceWait::Kind::GameTime: return time_.time + 1e-6 >= wait.until;
        case SequenceWait::Kind::RealTime: return time_.unscaledTime + 1e-6 >= wait.until;
        case SequenceWait::Kind::Condition: return wait.ready();
        case SequenceWait::Kind::EndOfFrame: return false;
    }
    return false;
}

void World::ResumeSequences(bool endOfFrame) {
    // Fixed at entry: sequences started during the pass have already run to their first wait and
    // are left for a later pass.
    std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count && i < sequences_.size(); ++i) {
        // A shared copy, because the resumed body may start sequences and make the vector
        // reallocate.
        auto runner = sequences_[i];
        if (runner->Finished()) continue;
        // The token is tested first, because owner is a plain pointer that may be followed only
        // while the component lives.
        auto alive = runner->ownerAlive.lock();
        if (!alive || !*alive || runner->owner->destroyed_ || runner->owner->gameObject().IsDestroying() ||
            !runner->owner->gameObject().activeInHierarchy()) {
            runner->stopped = true;
            continue;
        }
        if (Ready(*runner, endOfFrame)) Resume(*runner);
    }
}

void World::SweepSequences() {
    std::erase_if(sequences_, [](auto& runner) { return runner->Finished() && !runner->running; });
}

// ---- facades ---------------------------------------------------------------------------------

BuildScope::BuildScope() { World::Current().BeginBuild(); }
BuildScope::~BuildScope() { World::Current().EndBuild(); }

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    BuildScope scope;
    GameObject* root = prefab.build(parent);
    // A builder may leave the parent it was given unused; the root is then attached here with its
    // local values kept.
    if (root && parent && root->transform().parent() != &parent->transform()) {
        root->transform().SetParent(&parent->transform(), false);
    }
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
    if (!prefab) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    // Encloses the scope of the call below and holds activation back until the position is set, so
    // Awake already sees it.
    BuildScope scope;
    GameObject* root = Instantiate(prefab, parent);
    if (root) root->transform().SetPosition(position);
    return root;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    World::Current().RegisterScene(name, std::move(builder));
}
void SceneManager::LoadScene(const std::string& name) { World::Current().LoadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Current().LoadSceneAsync(name);
}
Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }
int SceneManager::AddActiveSceneChangedListener(ActiveSceneChanged listener) {
    return World::Current().AddActiveSceneChangedListener(std::move(listener));
}
void SceneManager::RemoveActiveSceneChangedListener(int id) {
    // Listeners may be removed when no world is left, and then there is nothing to do.
    if (World* world = World::CurrentOrNull()) world->RemoveActiveSceneChangedListener(id);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& object : World::Current().objects()) {
        if (!object->transform().parent() && object->scene() == this && !object->IsDestroying()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

// The sum is kept as a double and narrowed only for the caller; a float sum would lose small steps
// in a long run.
float Time::time() { return static_cast<float>(World::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
// Built from the frame steps and not from the system clock, so it stands still within a frame.
float Time::realtimeSinceStartup() { return unscaledTime(); }
float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return World::Current().time().timeScale; }
// Negative scales become 0, so game time cannot run backwards.
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
long long Time::frameCount() { return World::Current().time().frameCount; }
int Time::targetFrameRate() { return World::Current().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Current().time().targetFrameRate = fps; }

}  // namespace engine
