/*
 * Runs in LateUpdate, copying the order once a frame, and does nothing unless both ends are live.
 */
#include "scenes/DrawOrderFollower.h"

#include "engine/render/WorldDrawer.h"
#include "round/AnimationPlayer.h"

using namespace engine;

void DrawOrderFollower::LateUpdate() {
    if (IsLive(source) && IsLive(drawer)) drawer->sortingOrder = source->sortingOrder + offset;
}
