#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {

class GameObject;

// An object template: a name and a factory that builds the object tree under a parent.
struct Prefab {
    std::string name;
    std::function<GameObject*(GameObject* parent)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds the template (Awake/OnEnable run once the whole tree exists), places it and returns the root.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent = nullptr);

}  // namespace engine
