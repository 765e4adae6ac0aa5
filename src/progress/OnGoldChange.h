#pragma once
#include <functional>
#include <utility>
#include <vector>

// The gold change notification: subscribers are called in subscription order, with no arguments.
// A subscriber that belongs to a scene removes itself before the scene goes away.
class OnGoldChange {
public:
    using Handler = std::function<void()>;

    // Returns the id to remove the subscriber with.
    int Add(Handler handler) {
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    // Calls the subscribers present when the call starts, so one may remove itself while called.
    void Invoke() const {
        auto snapshot = handlers_;
        for (auto& [id, handler] : snapshot) {
            if (handler) handler();
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};
