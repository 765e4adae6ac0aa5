/*
 * Turns fed events into pointer and key state that game code polls through static calls on the
 * current world's instance. Feed calls come before a frame and EndFrame after it; in between, the
 * edge flags stay set, so reading a press does not consume it.
 */
#include "engine/Input.h"

#include "engine/World.h"

namespace engine {

namespace {
Input& Current() { return World::Current().input(); }
// While something covers the game, the game sees an idle pointer and no keys.
bool Held() { return World::Current().gameHeld(); }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && !Held() && Current().pressed_; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && !Held() && Current().released_; }
bool Input::GetMouseButton(int button) { return button == 0 && !Held() && Current().held_; }
// The position keeps following the pointer while the game is held; buttons, keys and scroll go
// idle.
Vec2 Input::mousePosition() { return Current().position_; }
bool Input::GetKeyDown(KeyCode key) { return !Held() && Current().keysDown_.contains(key); }
Vec2 Input::mouseScrollDelta() { return Held() ? Vec2{} : Current().scrollDelta_; }
bool Input::GetKey(KeyCode key) { return !Held() && Current().keysHeld_.contains(key); }

void Input::FeedPointerDown(Vec2 screenPosition) {
    position_ = screenPosition;
    // A repeated down while already held moves the pointer but raises no second press.
    if (!held_) pressed_ = true;
    held_ = true;
}

void Input::FeedPointerUp(Vec2 screenPosition) {
    position_ = screenPosition;
    // An up with no down before it is not a release. Down and up within one frame leave both edges
    // set and held_ false, which FeedTap relies on.
    if (held_) released_ = true;
    held_ = false;
}

void Input::FeedPointerMove(Vec2 screenPosition) { position_ = screenPosition; }

void Input::FeedKeyDown(KeyCode key) {
    // Must run before the insert below: a key already held is a repeat, not a new press.
    if (!keysHeld_.contains(key)) keysDown_.insert(key);
    keysHeld_.insert(key);
}

void Input::FeedKeyUp(KeyCode key) { keysHeld_.erase(key); }

void Input::FeedTap(Vec2 screenPosition) {
    FeedPointerDown(screenPosition);
    FeedPointerUp(screenPosition);
}

// Adds up within a frame: (0, 1) then (0, 2) reads as (0, 3).
void Input::FeedScroll(Vec2 delta) { scrollDelta_ = scrollDelta_ + delta; }

// Held keys, the held button and the position carry over into the next frame.
void Input::EndFrame() {
    scrollDelta_ = {};
    pressed_ = false;
    released_ = false;
    keysDown_.clear();
}

}  // namespace engine
