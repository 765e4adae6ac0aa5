#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/render/OverlayDrawer.h"

namespace engine {

class Component;
class Scene;
class World;

// A named node of the scene: a transform, an active flag and components.
class GameObject : public Object {
public:
    // Creates an object in the active scene (or under parent). Inside a BuildScope its components'
    // Awake/OnEnable wait until the scope closes, so builders can set fields first.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    std::string name;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Remembered until an object is (de)activated or reparented anywhere.
    bool activeInHierarchy() const {
        unsigned long long now = ActivityStamp();
        if (activeStamp_ != now) {
            activeCached_ = ComputeActiveInHierarchy();
            activeStamp_ = now;
        }
        return activeCached_;
    }
    void SetActive(bool active);

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    Scene* scene() const;
    // Destroy has been called (the object goes at the end of the frame).
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_convertible_v<T*, OverlayDrawer*>) SetOverlay(*raw, raw);
        Attach(std::move(component));
        return raw;
    }

    // The first live component that is a T. Answers are remembered until the components change,
    // since interface layout asks the same objects the same question many times a frame.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (auto& [cachedType, found] : lookups_) {
            if (cachedType == type) return static_cast<T*>(found);
        }
        T* result = nullptr;
        for (auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get()); found && !IsGone(*component)) {
                result = found;
                break;
            }
        }
        lookups_.emplace_back(type, result);
        return result;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get()); found && !IsGone(*component)) result.push_back(found);
        }
        return result;
    }

    // First match in hierarchy order: this object, then children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }

    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* Find(const std::string& childName);  // direct child by name, or a path "a/b"

private:
    friend class World;
    friend class Scene;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    static void SetOverlay(Component& component, OverlayDrawer* overlay);
    static bool IsGone(const Component& component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* found : GetComponents<T>()) out.push_back(found);
        for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(out, includeInactive);
    }

    void ForgetLookups() { lookups_.clear(); }
    bool ComputeActiveInHierarchy() const;
    static unsigned long long ActivityStamp() { return activityChanges_ + Transform::hierarchyChanges(); }
    static void ActivityChanged() { ++activityChanges_; }

    static inline unsigned long long activityChanges_ = 1;
    mutable unsigned long long activeStamp_ = 0;
    mutable bool activeCached_ = true;

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
};

// Destroy at the end of this frame (children go with the object).
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
