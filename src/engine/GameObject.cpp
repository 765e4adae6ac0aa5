/*
 * Implements the parts of GameObject that need the world or the complete Component type. Creation,
 * activation, attachment and destruction are passed to the current world, while path lookup and
 * the active test walk the transform tree directly.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

// Defined here because destroying components_ needs the complete Component type, which the header
// only declares.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

bool GameObject::ComputeActiveInHierarchy() const {
    if (!activeSelf_) return false;
    const Transform* parent = transform_.parent();
    // Asks the parent's remembered answer, so ancestors already computed under the current stamp
    // are not walked again.
    return !parent || parent->gameObject().activeInHierarchy();
}

void GameObject::SetActive(bool active) { World::Current().SetObjectActive(*this, active); }

Scene* GameObject::scene() const {
    // The scene is read from the root's field, so children need not hold it themselves.
    const GameObject& root = const_cast<Transform&>(transform_).root()->gameObject();
    return root.scene_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    World::Current().Attach(*this, std::move(component));
}

void GameObject::SetOverlay(Component& component, OverlayDrawer* overlay) {
    component.overlay_ = overlay;
    // AddComponent calls this before Attach, so the kind is already set when the world receives
    // the component.
    component.ListAs(ComponentKind::Overlay);
}

bool GameObject::IsGone(const Component& component) { return component.destroyed_; }

GameObject* GameObject::Find(const std::string& path) {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* child : transform_.children()) {
        if (child->gameObject().name != head) continue;
        if (slash == std::string::npos) return &child->gameObject();
        // A failed deeper search moves on to the next sibling: for "a/b" with two children named
        // a, the second is tried when the first has no b.
        if (GameObject* found = child->gameObject().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Destroy(GameObject* object) {
    if (object) World::Current().DestroyObject(object);
}

void Destroy(Component* component) {
    if (component) World::Current().DestroyComponent(component);
}

void DontDestroyOnLoad(GameObject* object) { World::Current().MarkDontDestroyOnLoad(object); }

}  // namespace engine
