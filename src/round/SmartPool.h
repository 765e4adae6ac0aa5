#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "round/Pool.h"
#include "round/Singleton.h"

// Keeps reusable copies of templates for short-lived effects (flying coins). One pool per template,
// made on first use; copies given back are parked, inactive, under the pool's own object.
class SmartPool : public Singleton<SmartPool> {
public:
    static constexpr int DEFAULT_POOL_SIZE = 5;

    // Makes sure the template has a pool. A template without a factory gets none.
    void Init(const engine::Prefab& prefab, int quantify);
    // An active copy of the template under parent, or null for a template without a factory.
    engine::GameObject* Spawn(const engine::Prefab& prefab, engine::GameObject* parent);
    // Gives a copy back; an object that no pool made is only deactivated.
    void Despawn(engine::GameObject* object);

    engine::GameObject& Container() { return gameObject(); }
    // The pool of a template, or null.
    Pool* FindPool(const engine::Prefab& prefab) const;

    // Templates are told apart by name: a reloaded scene's coin template reuses the parked coins.
    std::map<std::string, std::shared_ptr<Pool>> pools;
};
