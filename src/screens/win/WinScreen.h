#pragma once

struct ScreenContext;

// The challenge win panel: a card with the completion badge, the bar towards the next level skin
// and the two claim buttons. The round shows it; it has no door of its own.
class WinScreen {
public:
    static void Build(ScreenContext& context);
    // Lets the round show the scene's win panel.
    static void InstallLink();
};
