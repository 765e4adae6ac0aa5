/*
 * Runs coroutines that can await one another and suspend on timed or conditional waits. Awaiting a
 * nested sequence transfers straight into it and moves the runner's leaf, so the scheduler resumes
 * the innermost coroutine; when that one ends, control passes back to its continuation. A wait
 * only records itself on the runner, and World::Ready later decides when to go on.
 */
#include "engine/Sequence.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> handle) noexcept {
    promise_type& promise = handle.promise();
    if (promise.continuation) {
        // The leaf moves back before the transfer, so a wait reached next resumes the awaiting
        // sequence and not the finished child.
        if (promise.runner) promise.runner->leaf = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. Nothing escapes, so a sequence awaiting this one
        // carries on as after a normal end.
        throw;
    } catch (const std::exception& error) {
        Log::Error(fmt::format("sequence stopped by an error: {}", error.what()));
    } catch (...) {
        Log::Error("sequence stopped by an unknown error");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.runner = awaiting.promise().runner;
    child.continuation = awaiting;
    if (child.runner) child.runner->leaf = handle_;
    return handle_;
}

bool SequenceHandle::IsRunning() const {
    auto runner = runner_.lock();
    return runner && !runner->Finished();
}

namespace Wait {

bool Awaiter::await_ready() const {
    // A condition that already holds skips suspension; the other kinds suspend even for zero
    // seconds.
    if (wait.kind == SequenceWait::Kind::Condition) return wait.ready();
    return false;
}

void Awaiter::await_suspend(Sequence::Handle handle) {
    SequenceRunner* runner = handle.promise().runner;
    if (!runner) return;
    runner->wait = wait;
    // Ready compares this with the current frame: a timed wait begun in frame 7 ends in frame 8 at
    // the earliest.
    runner->wait.frame = Time::frameCount();
    runner->waiting = true;
}

Awaiter Seconds(float seconds) {
    return {SequenceWait{SequenceWait::Kind::GameTime, Time::time() + seconds, {}}};
}

Awaiter Realtime(float seconds) {
    return {SequenceWait{SequenceWait::Kind::RealTime, Time::unscaledTime() + seconds, {}}};
}

Awaiter NextFrame() { return {SequenceWait{SequenceWait::Kind::NextFrame, 0, {}}}; }

Awaiter EndOfFrame() { return {SequenceWait{SequenceWait::Kind::EndOfFrame, 0, {}}}; }

Awaiter UntilCondition(std::function<bool()> condition) {
    return {SequenceWait{SequenceWait::Kind::Condition, 0, std::move(condition)}};
}

Awaiter WhileCondition(std::function<bool()> condition) {
    return UntilCondition([condition = std::move(condition)] { return !condition(); });
}

Awaiter For(SequenceHandle other) {
    return UntilCondition([other] { return !other.IsRunning(); });
}

}  // namespace Wait

}  // namespace engine
