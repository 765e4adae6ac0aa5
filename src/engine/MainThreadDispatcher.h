#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from worker threads to the main thread: Post from anywhere, the frame loop drains.
class MainThreadDispatcher {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in order. Main thread only.
    static void Drain();
    // Forgets posted work (a world being torn down).
    static void Clear();
    static std::size_t Pending();
};

}  // namespace engine
