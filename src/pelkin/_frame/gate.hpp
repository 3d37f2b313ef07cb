// The graphics gate: one lock of the process around raylib's window, graphics and input
// state, which is not thread-safe. Calls hold the interpreter lock anyway; the gate
// matters where a call lets it go while raylib works (end_drawing waits for the next
// frame without it): no other thread reaches that state meanwhile. Waiting at the gate
// releases the interpreter lock, so the two locks never deadlock.
//
// A declaration opts in with one word, for a method, function or property body:
//   function<gated<win_get_frame_time>>("get_frame_time", "", "...")
//   property<gated<mou_ask<GetMouseX>>>("x")
// and code that calls raylib between Python calls holds it for the raylib part only:
//   GraphicsLock lock;
//   if (!lock) return nullptr;       // RuntimeError is set
//
// The gate also knows which process opened the window: in a child forked while a window
// was open, every gated call raises RuntimeError instead of talking to the parent's
// X connection and GL context.
#pragma once
#include "args.hpp"
#include <atomic>
#include <sys/types.h>

namespace pelkin {

// One record for the whole process, although the frame is compiled into each module
// with hidden symbols: the first module to load makes it and publishes it through a
// capsule in the interpreter's dictionary; the others find it there.
struct ProcessState {
    size_t size;                              // layout check against older builds
    PyMutex gate;
    std::atomic<PyThreadState*> gate_owner;   // the thread holding the gate, for re-entry
    int gate_depth;
    std::atomic<pid_t> pid;                   // this process; updated in a forked child
    std::atomic<pid_t> window_pid;            // the process whose window is open, 0 for none
    std::atomic<int> frame_width, frame_height;  // the window's render size as its last frame began
};

// This module's view of the shared record (set at module initialisation).
extern ProcessState* process_state;

// Finds or makes the shared record; called once per module while it initialises.
bool attach_process_state();

// The process running this code, kept current across fork() without a system call.
inline pid_t current_pid() noexcept { return process_state->pid.load(std::memory_order_relaxed); }

// Whether a resource opened by process `owner` (0: nothing open) may be used here: a
// forked child shares its parent's devices' handles, but the devices are the parent's.
inline bool owned_here(pid_t owner) noexcept { return owner == 0 || owner == current_pid(); }

// The window is open in another process: this one is a child forked from it.
inline bool window_of_parent() noexcept {
    return !owned_here(process_state->window_pid.load(std::memory_order_relaxed));
}

// The window module records the window's opening and closing.
inline void window_opened_here() noexcept { process_state->window_pid.store(current_pid()); }
inline void window_closed() noexcept { process_state->window_pid.store(0); }

[[gnu::cold]] void refuse_parents_window();

// Holds the gate for a scope; re-entrant within a thread (Python code run inside a gated
// call may make another one). Evaluates false, with RuntimeError set, in a forked child.
class [[nodiscard]] GraphicsLock {
public:
    GraphicsLock() noexcept {
        ProcessState* s = process_state;
        if (window_of_parent()) [[unlikely]] {
            refuse_parents_window();
            return;
        }
        PyThreadState* me = PyThreadState_GetUnchecked();
        if (s->gate_owner.load(std::memory_order_relaxed) == me) [[unlikely]] {
            ++s->gate_depth;
        } else {
            PyMutex_Lock(&s->gate);  // releases the interpreter lock while it waits
            s->gate_owner.store(me, std::memory_order_relaxed);
            s->gate_depth = 1;
        }
        held_ = true;
    }
    ~GraphicsLock() {
        if (!held_) return;
        ProcessState* s = process_state;
        if (--s->gate_depth == 0) {
            s->gate_owner.store(nullptr, std::memory_order_relaxed);
            PyMutex_Unlock(&s->gate);
        }
    }
    GraphicsLock(const GraphicsLock&) = delete;
    GraphicsLock& operator=(const GraphicsLock&) = delete;
    explicit operator bool() const noexcept { return held_; }

private:
    bool held_ = false;
};

namespace detail {

template <class Guard, auto Body, class F = decltype(Body)> struct Guarded;
template <class Guard, auto Body, class R, class... A> struct Guarded<Guard, Body, R (*)(A...)> {
    // A body that could not fail can now: void becomes Status, a value becomes its Python
    // object (or null), still typed by the value's kind for introspection.
    using Result = std::conditional_t<std::is_void_v<R> || std::is_same_v<R, Status>, Status,
                                      Converted<std::remove_cvref_t<R>>>;
    static Result call(A... args) {
        Guard guard;
        if (!guard) [[unlikely]] {
            if constexpr (std::is_same_v<Result, Status>) return Status::error;
            else return Result{nullptr};
        }
        if constexpr (std::is_void_v<R>) {
            Body(args...);
            return Status::ok;
        } else if constexpr (std::is_same_v<R, Status>) {
            return Body(args...);
        } else {
            return Result{result_to_python(Body(args...))};
        }
    }
};

}  // namespace detail

// The body run inside a scope of `Guard` (a class that tests true when the body may run,
// and otherwise has set the exception), with the same parameters. Guards compose:
//   guarded<GraphicsLock, guarded<WindowOpen, body>>
template <class Guard, auto Body>
constexpr auto guarded = &detail::Guarded<Guard, Body>::call;

// The body run behind the graphics gate.
template <auto Body>
constexpr auto gated = guarded<GraphicsLock, Body>;

}  // namespace pelkin
