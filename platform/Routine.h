#pragma once
// Routines: C++20 coroutines that run over several frames.
//
//     engine::Routine CheckAfterMove() {
//         co_await engine::WaitSeconds{0.1f};   // game time, scaled
//         ...
//         co_await engine::NextFrame{};         // exactly one frame
//         co_await OtherRoutine();              // runs nested, resumes here when it ends
//     }
//     RoutineHandle h = StartRoutine(CheckAfterMove());   // from a Component
//
// A Routine does nothing until Component::StartRoutine takes it; it then
// runs at once up to its first wait. It belongs to that component: stopping
// the component's routines, deactivating its object (or a parent) or
// destroying it ends the routine and frees its coroutine frame.
//
// Timing. A wait begins at the game time of the frame in which the routine
// reached it (Time::Now), and resumes in the routines phase of the first
// later frame whose game time is at least that plus the wait, compared in
// whole microseconds. At a fixed 1/60 s step, a routine started in frame n (or
// before the first frame, n = 0) that waits 0.1 s resumes in frame n + 6; a
// following 0.02 s wait resumes in frame n + 8. A wait of 0 or less, and
// NextFrame, resume in the next frame. With time scale 0, timed waits hold;
// NextFrame still resumes. WaitRealSeconds counts unscaled time instead, with
// the same rules, and goes on at time scale 0.
//
// Write `co_await` as a statement or as a whole expression, not inside a
// braced initializer list (g++ 12 rejects that).
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

// Waits this many seconds of game time.
struct WaitSeconds {
    float seconds = 0.0f;
};
// Waits this many seconds of real (unscaled) time: it runs on while the time
// scale is 0 (a UI animating over a paused game).
struct WaitRealSeconds {
    float seconds = 0.0f;
};
// Waits until the next frame.
struct NextFrame {};

namespace detail {
struct RoutineTask;
class RoutineScheduler;
// Implemented in Routine.cpp.
void RoutineBeginWait(RoutineTask* task, std::coroutine_handle<> leaf, double seconds, bool nextFrame, bool unscaled);
void RoutineSetLeaf(RoutineTask* task, std::coroutine_handle<> leaf);
void RoutineRootFinished(RoutineTask* task);
void RoutineUnhandledException();
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        double seconds;
        bool nextFrame;
        bool unscaled = false;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept {
            detail::RoutineBeginWait(h.promise().task, h, seconds, nextFrame, unscaled);
        }
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) const noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            detail::RoutineSetLeaf(parent.promise().task, child);
            return child;
        }
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept {
            promise_type& p = h.promise();
            if (p.continuation) {
                detail::RoutineSetLeaf(p.task, p.continuation);
                return p.continuation;
            }
            detail::RoutineRootFinished(p.task);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // Logs the error; the routine then ends as if it had returned.
        void unhandled_exception() const noexcept { detail::RoutineUnhandledException(); }

        WaitAwaiter await_transform(WaitSeconds w) const noexcept { return {double(w.seconds), false}; }
        WaitAwaiter await_transform(NextFrame) const noexcept { return {0.0, true}; }
        WaitAwaiter await_transform(WaitRealSeconds w) const noexcept { return {double(w.seconds), false, true}; }
        ChildAwaiter await_transform(Routine&& child) const noexcept { return {child._handle}; }
        ChildAwaiter await_transform(Routine& child) const noexcept { return {child._handle}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // False for a moved-from routine (one that was started, say).
    bool Valid() const { return bool(_handle); }

    // Engine use: hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

}  // namespace engine
