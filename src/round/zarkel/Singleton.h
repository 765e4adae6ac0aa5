#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace zarkel {

// Base of controllers that must exist once: the first registered instance stays, and any later
// one destroys its whole object. Instance never searches or creates.
template <class T>
class Singleton : public engine::Component {
public:
    // Set in the scene: the object survives scene loads.
    bool dontDestroyOnLoad = false;

    // The registered instance; null when none has registered or it has been destroyed.
    static T* Instance() { return _instance.Get(); }

    // Registration when the object is created; subclasses with work of their own call this first
    // and skip their work when IsDuplicate() says the object is on its way out.
    void Awake() override {
        if (T* registered = _instance.Get(); registered && registered != this) {
            duplicate_ = true;
            engine::Destroy(&gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(&gameObject());
    }

    bool IsDuplicate() const { return duplicate_; }

protected:
    inline static engine::Ref<T> _instance;

private:
    bool duplicate_ = false;
};

}  // namespace zarkel
