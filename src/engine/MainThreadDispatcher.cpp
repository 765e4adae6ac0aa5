/*
 * A process-wide queue of callbacks behind one mutex, filled by Post and emptied in batches by
 * Drain.
 */
#include "engine/MainThreadDispatcher.h"

namespace engine {

namespace {
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // Taking the whole queue lets work run unlocked, so it may call Post itself; what it posts
        // waits for the next Drain.
        batch.swap(Queue());
    }
    for (auto& work : batch) work();
}

// Does not reach a batch that Drain has already taken.
void MainThreadDispatcher::Clear() {
    std::lock_guard lock(Mutex());
    Queue().clear();
}

std::size_t MainThreadDispatcher::Pending() {
    std::lock_guard lock(Mutex());
    return Queue().size();
}

}  // namespace engine
