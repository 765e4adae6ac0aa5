/*
 * Passes enabling and sequence calls to the current world, so one must be current when they are
 * made. The transform and the active test go through the owning object, which must already be set.
 */
#include "engine/Component.h"

#include "engine/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) { World::Current().SetComponentEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return World::Current().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) { World::Current().StopSequence(handle); }

void Component::StopAllSequences() { World::Current().StopAllSequences(*this); }

}  // namespace engine
