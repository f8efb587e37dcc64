#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

// co_await NextFrame{} resumes on the next frame's per-frame step.
struct NextFrame {};
// co_await WaitForSeconds{s} resumes on the first per-frame step at least s seconds of frame time later.
struct WaitForSeconds {
    float seconds;
};

// A frame routine: a C++20 coroutine started by a component (Component::StartRoutine). It runs up to its
// first co_await at once, then resumes once per frame. A routine may co_await another routine, which then
// runs to its end before the outer one goes on.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;
        std::unique_ptr<Routine> child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) { return {}; }
        std::suspend_always await_transform(WaitForSeconds wait);
        struct ChildAwaiter {
            bool finished;
            bool await_ready() const noexcept { return finished; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool done() const { return !_handle || _handle.done(); }
    // Runs the routine to its next suspension if it is due; rethrows what the body threw.
    void Resume(double now);

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    std::coroutine_handle<promise_type> _handle;
};

}  // namespace engine
