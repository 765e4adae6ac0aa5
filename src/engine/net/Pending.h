#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Sequence.h"

namespace engine {

// A result that arrives later on the main thread. Copies share one state.
//   WebResponse answer = co_await WebRequest::Get(url);      // inside a sequence
//   WebRequest::Get(url).OnComplete([](const WebResponse& answer) { ... });
template <class T>
class Pending {
public:
    Pending() : state_(std::make_shared<State>()) {}

    bool isDone() const { return state_->done; }
    // The value once done; a default value before.
    const T& value() const { return state_->value; }

    // Runs listener on the main thread when done; at once when already done.
    void OnComplete(std::function<void(const T&)> listener) const {
        if (state_->done) {
            listener(state_->value);
            return;
        }
        state_->listeners.push_back(std::move(listener));
    }

    // Main thread only. A second completion is ignored.
    void Complete(T value) const {
        if (state_->done) return;
        state_->value = std::move(value);
        state_->done = true;
        auto listeners = std::move(state_->listeners);
        state_->listeners.clear();
        for (auto& listener : listeners) listener(state_->value);
    }

    // Awaiting inside a sequence: checked at once, then once a frame; gives the value.
    struct Awaiter : Wait::Awaiter {
        std::shared_ptr<const void> keep;
        const T* result = nullptr;
        T await_resume() const { return *result; }
    };
    Awaiter operator co_await() const {
        std::shared_ptr<State> state = state_;
        Awaiter awaiter{Wait::UntilCondition([state] { return state->done; }), state, &state->value};
        return awaiter;
    }

private:
    struct State {
        bool done = false;
        T value{};
        std::vector<std::function<void(const T&)>> listeners;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
