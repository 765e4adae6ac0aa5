/*
 * Hands out copies of one template, taking parked ones from the back of the list before making new
 * ones. Each copy carries a link to its pool, which is how it finds its way back later.
 */
#include "round/Pool.h"

#include <algorithm>

#include <fmt/format.h>

#include "round/ISpawnable.h"
#include "round/PoolIdentify.h"

Pool::Pool(engine::Prefab prefab, int initQuantify) : prefab_(std::move(prefab)) {
    // Only reserves room; no copy exists until Spawn needs one. A negative count is taken as 0.
    inactive.reserve(static_cast<std::size_t>(std::max(initQuantify, 0)));
}

engine::GameObject* Pool::Create(engine::GameObject* parent) {
    engine::GameObject* object = engine::Instantiate(prefab_, parent);
    if (!object) return nullptr;
    // Two digits are a minimum: id 7 ends in _07 and id 100 in _100.
    object->name = fmt::format("{}_{:02}", prefab_.name, nextId);
    ++nextId;
    // The link is weak, so copies do not keep the pool alive. It needs a pool owned by a
    // shared_ptr, as SmartPool makes it.
    object->AddComponent<PoolIdentify>()->pool = weak_from_this();
    return object;
}

engine::GameObject* Pool::Spawn(engine::GameObject* parent) {
    engine::GameObject* object = nullptr;
    // Copies destroyed with a parent since they were parked are skipped.
    while (!object && !inactive.empty()) {
        engine::GameObject* top = inactive.back().Get();
        inactive.pop_back();
        if (top && !top->IsDestroying()) object = top;
    }
    if (!object) object = Create(parent);
    if (!object) return nullptr;
    // Comes before the copy is placed and activated, so the component can reset itself first.
    if (auto* spawnable = object->GetComponent<ISpawnable>()) spawnable->OnSpawn();
    object->transform().SetParent(parent ? &parent->transform() : nullptr, true);
    object->SetActive(true);
    return object;
}

void Pool::Despawn(engine::GameObject* object) {
    if (!object) return;
    bool parked = std::any_of(inactive.begin(), inactive.end(),
                              [object](const engine::Ref<engine::GameObject>& entry) { return entry == object; });
    if (!parked) inactive.emplace_back(object);
    object->SetActive(false);
}
