/*
 * Advances a coroutine by at most one step per call: Resume first runs an awaited child, then
 * checks the wait time, then continues the body.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
    resumeAt = Time::timeAsDouble() + wait.seconds;
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine routine) {
    child = std::make_unique<Routine>(std::move(routine));
    child->Resume(Time::timeAsDouble());
    // A child that ends without suspending lets the outer routine go on at once.
    if (child->done()) {
        child.reset();
        return {true};
    }
    return {false};
}

void Routine::Resume(double now) {
    if (done()) return;
    auto& promise = _handle.promise();
    if (promise.child) {
        promise.child->Resume(now);
        if (!promise.child->done()) return;
        promise.child.reset();
    }
    if (now + 1e-9 < promise.resumeAt) return;
    _handle.resume();
    if (promise.error) {
        // Moved out first, because Reset destroys the promise that holds it.
        auto error = std::exchange(promise.error, nullptr);
        Reset();
        std::rethrow_exception(error);
    }
}

}  // namespace engine
