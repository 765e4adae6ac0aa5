#pragma once
#include <memory>

namespace engine {

// A weak handle to an engine object. It reports "gone" once the object has been destroyed
// (at the end of the frame Destroy was called in), even while something else still holds it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : alive_(other.alive_), flag_(other.flag_), object_(other.object_) {}

    void Reset(T* object) {
        object_ = object;
        alive_ = object ? object->AliveToken() : std::weak_ptr<const bool>();
        flag_ = object ? object->AliveFlag() : nullptr;
    }

    T* Get() const { return IsAlive() ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    // Handles are read on the main thread only: while the token has not expired its flag is still
    // there to read, without the cost of locking it.
    bool IsAlive() const { return flag_ && !alive_.expired() && *flag_; }

    std::weak_ptr<const bool> alive_;
    const bool* flag_ = nullptr;
    T* object_ = nullptr;
};

// Base of everything a Ref can point at: owns the "alive" token the handles watch.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    std::weak_ptr<const bool> AliveToken() const { return alive_; }
    const bool* AliveFlag() const { return alive_.get(); }
    bool IsAlive() const { return *alive_; }

protected:
    // Called when the engine destroys the object: every handle reports gone from here on.
    void MarkDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

// Alive and not null: the engine's "this object exists" test.
template <class T>
bool IsLive(const T* object) {
    return object != nullptr && object->IsAlive();
}

}  // namespace engine
