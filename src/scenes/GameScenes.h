#pragma once

// The game's two scenes, registered on the current world: the loading screen, and the gameplay
// scene with its interface.
struct GameScenes {
    static void Register();
};
