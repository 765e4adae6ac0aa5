/*
 * Routes requests to one pool per template name. Spawn makes the pool if needed, and Despawn finds
 * it through the mark on the copy, so the caller need not remember the template.
 */
#include "round/SmartPool.h"

#include "round/PoolIdentify.h"

void SmartPool::Init(const engine::Prefab& prefab, int quantify) {
    // A pool that exists keeps its first prefab, even when a later one of the same name is passed.
    if (!prefab || pools.contains(prefab.name)) return;
    pools.emplace(prefab.name, std::make_shared<Pool>(prefab, quantify));
}

engine::GameObject* SmartPool::Spawn(const engine::Prefab& prefab, engine::GameObject* parent) {
    Init(prefab, DEFAULT_POOL_SIZE);
    Pool* pool = FindPool(prefab);
    return pool ? pool->Spawn(parent) : nullptr;
}

void SmartPool::Despawn(engine::GameObject* object) {
    if (!object) return;
    auto* identify = object->GetComponent<PoolIdentify>();
    std::shared_ptr<Pool> pool = identify ? identify->pool.lock() : nullptr;
    if (!pool) {
        object->SetActive(false);
        return;
    }
    // Taken out of its old parent first, so that destroying that parent does not destroy the
    // parked copy.
    object->transform().SetParent(&Container().transform(), true);
    pool->Despawn(object);
}

Pool* SmartPool::FindPool(const engine::Prefab& prefab) const {
    auto it = pools.find(prefab.name);
    return it == pools.end() ? nullptr : it->second.get();
}
