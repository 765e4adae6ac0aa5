#pragma once
#include <set>

#include "engine/Math.h"

namespace engine {

enum class KeyCode { Escape, Space, Return, Backspace, F11, LeftArrow, RightArrow };

// The primary pointer and a few keys, as this frame saw them. The front end (window, bot, test)
// feeds events before the frame; the frame-only flags clear after it.
class Input {
public:
    // Pointer state; button 0 is the primary pointer (mouse, touch, space bar). The game reads an
    // idle pointer while the world is held; what covers it reads the raw state (pressedThisFrame…).
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetMouseButton(int button = 0);
    // Screen pixels, origin bottom-left.
    static Vec2 mousePosition();
    static bool GetKeyDown(KeyCode key);
    // Mouse wheel movement this frame: x to the right, y away from the player (up).
    static Vec2 mouseScrollDelta();
    static bool GetKey(KeyCode key);

    void FeedPointerDown(Vec2 screenPosition);
    void FeedPointerUp(Vec2 screenPosition);
    void FeedPointerMove(Vec2 screenPosition);
    void FeedKeyDown(KeyCode key);
    void FeedKeyUp(KeyCode key);
    // A full tap (down and up) at a point, seen as pressed and released in the coming frame.
    void FeedTap(Vec2 screenPosition);
    void FeedScroll(Vec2 delta);

    void EndFrame();

    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    bool held() const { return held_; }
    Vec2 position() const { return position_; }
    bool keyDownThisFrame(KeyCode key) const { return keysDown_.contains(key); }
    bool keyHeld(KeyCode key) const { return keysHeld_.contains(key); }

private:
    bool pressed_ = false;
    bool released_ = false;
    bool held_ = false;
    Vec2 position_;
    Vec2 scrollDelta_;
    std::set<KeyCode> keysDown_;
    std::set<KeyCode> keysHeld_;
};

}  // namespace engine
