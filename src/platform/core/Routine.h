#pragma once
// Routine: a timed sequence written as a C++20 coroutine that reads top to bottom.
//
//   Routine gameoverSequence() {
//       co_await waitSeconds(3);       // scaled: stops while the time scale is 0
//       co_await waitRealtime(0.2f);   // real time: runs while the game is frozen
//       co_await nextFrame();
//       co_await endOfFrame();         // after rendering, this frame
//       co_await otherRoutine();       // runs another routine to its end
//   }
//
// A routine is started with Component::startRoutine, runs at once up to its first wait, and is
// resumed by its scene at most once per frame (a wait for the end of the frame is the one wait that
// resumes in the frame it began). Waits are absolute deadlines, checked after `update`.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace hunt {

using RoutineId = uint64_t;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame };

/// What a suspended routine waits for. Durations become deadlines when the scheduler sees them.
struct Wait {
    WaitKind kind = WaitKind::None;
    double duration = 0.0;
};

/// Shared by a top-level routine and the routines it awaits: the innermost suspended frame and
/// the wait it asked for.
struct RoutineState {
    std::coroutine_handle<> leaf;
    Wait wait;
    bool done = false;
    std::exception_ptr error;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) return p.parent;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return bool(m_handle); }
    Handle handle() const { return m_handle; }

    // Awaiting a routine runs it nested, in the same state, and continues when it ends.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        m_handle.promise().parent = parent;
        m_handle.promise().state = parent.promise().state;
        return m_handle;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// The awaitable behind waitSeconds, waitRealtime, nextFrame and endOfFrame.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        h.promise().state->leaf = h;
        h.promise().state->wait = wait;
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time; never ends while the time scale is 0.
inline WaitAwaiter waitSeconds(double seconds) { return {{WaitKind::Seconds, seconds}}; }
/// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter waitRealtime(double seconds) { return {{WaitKind::Realtime, seconds}}; }
/// Resumes in the next frame, after `update`.
inline WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0.0}}; }
/// Resumes after this frame has been drawn.
inline WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0.0}}; }

}  // namespace hunt
