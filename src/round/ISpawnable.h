#pragma once

// A component of a pooled object that wants to know each time the object is taken from its pool.
class ISpawnable {
public:
    virtual ~ISpawnable() = default;
    virtual void OnSpawn() = 0;
};
