#pragma once
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"

// Reusable copies of one template. Copies are named <template>_00, <template>_01 … <template>_10 ….
class Pool : public std::enable_shared_from_this<Pool> {
public:
    Pool(engine::Prefab prefab, int initQuantify);

    // An active copy under parent: the last one given back, or a new one.
    engine::GameObject* Spawn(engine::GameObject* parent);
    // Parks a copy (inactive) for reuse; giving one back twice keeps it once.
    void Despawn(engine::GameObject* object);

    const engine::Prefab& prefab() const { return prefab_; }
    int nextId = 0;  // copies made so far
    std::vector<engine::Ref<engine::GameObject>> inactive;  // the top is the back

private:
    engine::GameObject* Create(engine::GameObject* parent);

    engine::Prefab prefab_;
};
