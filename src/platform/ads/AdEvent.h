#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A multicast event of an ad service. Listeners may add or remove listeners while it is raised.
template <class... Args>
class AdEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;  // as they were when the event was raised
        for (auto& entry : snapshot) entry.call(args...);
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace platform
