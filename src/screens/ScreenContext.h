#pragma once

namespace engine {
class GameObject;
}
class UIController;

// What a screen's builder builds into: the canvas, its safe area, and the interface controller
// whose panel references the builder sets.
struct ScreenContext {
    engine::GameObject& canvas;    // the whole screen: popups that dim everything
    engine::GameObject& safeArea;  // inside the safe area and above the banner: full screens
    UIController& controller;      // home, top bar and the other built panels are already set
};
