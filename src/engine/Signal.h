#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast notification: listeners are called in the order they were added. A listener may
// add or remove listeners (or destroy the sender) while the signal is being raised.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id to remove the listener with.
    int Add(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAll() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;  // the listeners as they were when the call began
        for (auto& entry : snapshot) {
            if (entry.call) entry.call(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
