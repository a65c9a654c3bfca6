#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace br {

class Scheduler;

// What a suspended timed sequence waits for.
enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame };

// Shared record of one running sequence (the root and every nested sequence it awaits).
struct CoroutineState {
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;            // game or real time, for the timed waits
    int suspendFrame = 0;         // frame count at suspension, for NextFrame
    uint64_t order = 0;           // ordering among due waits: when it last suspended
    std::coroutine_handle<> leaf; // the innermost suspended frame, resumed on wake
    bool stopped = false;
    Scheduler* scheduler = nullptr;
};

// A timed sequence: a C++20 coroutine returning Co. Start it with Component::StartCoroutine;
// inside, `co_await Wait(0.7f)`, `co_await WaitRealtime(1)`, `co_await NextFrame()`,
// `co_await EndOfFrame()`, or `co_await OtherSequence()` to run a nested one to its end.
class [[nodiscard]] Co {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : handle_(h) {}
    Co(Co&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Co& operator=(Co&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Co(const Co&) = delete;
    ~Co() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a sequence runs it inside the caller's sequence until it finishes.
    struct Awaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

    Handle ReleaseInternal() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes in the first frame whose game time is at least now + seconds (scaled time).
inline detail::WaitAwaiter Wait(float seconds) {
    return {WaitKind::GameTime, seconds};
}
// Resumes once that much real time has passed; the time scale does not matter.
inline detail::WaitAwaiter WaitRealtime(float seconds) {
    return {WaitKind::RealTime, seconds};
}
// Resumes in the next frame's delayed-call step.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
// Resumes after this frame has been drawn.
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

// Lets the owner stop a running sequence. Empty once the sequence ends.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

} // namespace br
