#pragma once
#include <chrono>
#include <thread>

#include "engine/World.h"

// Steps the world until done() answers true or a wall-clock bound passes; true when done.
// Web answers arrive on real worker threads, so frames are spaced by a short sleep.
template <class Condition>
bool StepUntil(engine::World& world, Condition done, double wallSeconds = 15, float dt = 1.f / 60.f) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(dt);
    }
    return true;
}
