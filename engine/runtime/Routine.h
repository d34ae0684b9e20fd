#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

/// Waits this many seconds of scaled game time; resumes on the first frame at or past the end
/// (0 means the next frame).
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Waits this many seconds of real time, whatever the time scale.
struct WaitRealtime {
    float seconds = 0.0f;
};
/// Waits until the next frame.
struct NextFrame {};

/// A timed routine: a coroutine owned by a behaviour, resumed by the engine after Update.
class Routine {
public:
    enum class WaitKind { None, Scaled, Realtime, Child };
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;    // game or real time at which the wait ends
        int fromFrame = 0;     // the frame the wait began; resumes on a later one only
        int childId = 0;       // the routine waited for, with WaitKind::Child
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitRealtime w);
        std::suspend_always await_transform(NextFrame);
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;  // owned until the scheduler adopts it
            promise_type* parent;
            ChildAwaiter(std::coroutine_handle<promise_type> c, promise_type* p) : child(c), parent(p) {}
            ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})), parent(o.parent) {}
            ChildAwaiter(const ChildAwaiter&) = delete;
            ~ChildAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        /// Runs another routine to its end before going on.
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
