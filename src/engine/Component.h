#pragma once
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class OverlayDrawer;
struct Collision2D;

// Kinds of component the world keeps lists of while they are live, for the passes that need
// them (drawing, the main camera, the interface). A class names its kind in its constructor.
enum class ComponentKind : unsigned char { WorldDrawer, Overlay, Camera, Canvas, Count };

// A behaviour attached to a GameObject. The engine calls the hooks in this order:
// Awake (once, when the object first becomes active), OnEnable, Start (before the first Update),
// Update, LateUpdate every frame, OnDisable, OnDestroy.
// The base hooks do nothing; a component whose class leaves FixedUpdate, Update or LateUpdate to
// the base drops out of that pass after its first call (so an override must not call the base).
class Component : public Object {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs a sequence owned by this component until its first wait, then once per frame as it asks.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { emptyHooks_ |= FixedUpdateHook; }
    virtual void Update() { emptyHooks_ |= UpdateHook; }
    virtual void LateUpdate() { emptyHooks_ |= LateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Set when the component was made by AddComponent from a class that also draws overlays.
    OverlayDrawer* overlayDrawer() const { return overlay_; }

protected:
    // Called by a class's constructor: the world lists its live components of that kind.
    void ListAs(ComponentKind kind) { kinds_ |= 1u << static_cast<unsigned>(kind); }

private:
    friend class GameObject;
    friend class World;

    enum Hook : unsigned char { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4 };
    bool IsKind(ComponentKind kind) const { return kinds_ & (1u << static_cast<unsigned>(kind)); }

    OverlayDrawer* overlay_ = nullptr;
    unsigned char kinds_ = 0;
    unsigned char emptyHooks_ = 0;  // hooks seen to be the base's empty ones
    bool listed_ = false;           // in the world's lists: enabled, active, not being destroyed

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    unsigned long long order_ = 0;  // creation order: the update order
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
