#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct SequenceRunner;

// What a suspended sequence waits for before the scheduler resumes it.
struct SequenceWait {
    enum class Kind { NextFrame, GameTime, RealTime, EndOfFrame, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0;                  // GameTime/RealTime: resume once the clock reaches this
    std::function<bool()> ready;       // Condition: resume once this answers true
    long long frame = 0;               // the frame it began waiting in; nothing resumes in that frame
};

// A timed sequence: a coroutine owned by a component, written as straight steps with waits.
//   Sequence Blink() { for (int i = 0; i < 3; ++i) { Show(); co_await Wait::Seconds(0.2f); } }
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;
        std::coroutine_handle<> continuation;  // the sequence awaiting this one

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a sequence runs it inline; the awaiting one goes on when it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Names a running sequence so it can be stopped or awaited.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceRunner> runner) : runner_(std::move(runner)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<SequenceRunner> runner() const { return runner_.lock(); }

private:
    std::weak_ptr<SequenceRunner> runner_;
};

// Everything a sequence can wait on.
namespace Wait {

struct Awaiter {
    SequenceWait wait;
    bool await_ready() const;
    void await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};

// Game time: stands still while the time scale is 0.
Awaiter Seconds(float seconds);
// Real time: goes on whatever the time scale.
Awaiter Realtime(float seconds);
// Resumes in the next frame's sequence pass.
Awaiter NextFrame();
// Resumes after this frame has been drawn.
Awaiter EndOfFrame();
// The same waits for code that builds an awaiter outside a co_await expression (operator co_await…).
Awaiter UntilCondition(std::function<bool()> condition);
Awaiter WhileCondition(std::function<bool()> condition);

// g++ 12 destroys a lambda made inside a co_await expression twice when the lambda owns something
// (a shared_ptr, a string captured by value…), which frees what it captured while the sequence still
// uses it. Conditions written in place may therefore capture only references, pointers and plain
// values; one that must own its state is named first: auto ready = [state] {…}; co_await Wait::Until(ready);
template <class F>
constexpr bool SafeInPlace = std::is_lvalue_reference_v<F> ||
                             std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>> ||
                             std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

// Checked at once, then once a frame; no frame passes if already true.
template <class F>
Awaiter Until(F&& condition) {
    static_assert(SafeInPlace<F>, "a condition written in place may not own what it captures (see Wait::SafeInPlace)");
    return UntilCondition(std::function<bool()>(std::forward<F>(condition)));
}
template <class F>
Awaiter While(F&& condition) {
    static_assert(SafeInPlace<F>, "a condition written in place may not own what it captures (see Wait::SafeInPlace)");
    return WhileCondition(std::function<bool()>(std::forward<F>(condition)));
}
// Until another running sequence has finished or been stopped.
Awaiter For(SequenceHandle other);

}  // namespace Wait

// The scheduler's record of one running sequence (root and the nested one now running).
struct SequenceRunner {
    Component* owner = nullptr;
    std::weak_ptr<const bool> ownerAlive;
    Sequence root;
    std::coroutine_handle<> leaf;
    SequenceWait wait;
    bool waiting = false;  // suspended on a wait (not merely finished)
    bool running = false;  // inside resume right now
    bool stopped = false;

    bool Finished() const { return stopped || root.done(); }
};

}  // namespace engine
