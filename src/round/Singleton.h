#pragma once
#include <string>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/World.h"

// Base of the scene-wide controllers: the last registered instance wins, and Instance finds or
// creates one when none is registered.
template <class T>
class Singleton : public engine::Component {
public:
    // Set in the scene: the object survives scene loads.
    bool dontDestroyOnLoad = false;

    // Never null: the registered instance, else any live T in the loaded scenes, else a new one.
    static T* Instance() {
        if (T* registered = _instance.Get()) return registered;
        T* found = engine::World::Current().FindObjectOfType<T>();
        if (!found) {
            engine::GameObject* object = engine::GameObject::Create(DefaultName());
            found = object->AddComponent<T>();
        }
        _instance = found;
        return found;
    }

    // Registration when the object is created; subclasses with work of their own call this first.
    void Awake() override {
        _instance = static_cast<T*>(this);
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(&gameObject());
    }

protected:
    inline static engine::Ref<T> _instance;

private:
    static std::string DefaultName() { return std::string(typeid(T).name()) + " (Singleton)"; }
};
