/*
 * Gives the ad services a persistent object that forwards frame and overlay callbacks and runs
 * delayed work as sequences.
 */
#include "platform/ads/HouseAdsHost.h"

#include "engine/GameObject.h"
#include "engine/Sequence.h"

namespace platform {

namespace {
// Both parameters are taken by value so they live in the coroutine across the wait.
engine::Sequence Delayed(float seconds, std::function<void()> work) {
    if (seconds > 0) {
        co_await engine::Wait::Realtime(seconds);
    } else {
        co_await engine::Wait::NextFrame();
    }
    work();
}
}  // namespace

void HouseAdsHost::Update() {
    if (tick) tick();
}

void HouseAdsHost::DrawOverlay(engine::Renderer& renderer) {
    if (paint) paint(renderer);
}

void HouseAdsHost::After(float seconds, std::function<void()> work) { StartSequence(Delayed(seconds, std::move(work))); }

HouseAdsHost& HouseAdsHost::In(engine::Ref<HouseAdsHost>& slot, const std::string& name, int order) {
    // A host already being destroyed counts as missing, since work started on it could be lost.
    if (HouseAdsHost* host = slot.Get(); host && !host->gameObject().IsDestroying()) return *host;
    engine::GameObject* object = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(object);
    auto* host = object->AddComponent<HouseAdsHost>();
    host->order = order;
    slot = host;
    return *host;
}

}  // namespace platform
