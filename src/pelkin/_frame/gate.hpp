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
// A call that never reaches GL may come from any thread: any_thread_gated, AnyThreadLock.
//
// The gate also knows which process and which thread opened the window. In a child forked
// while a window was open, every gated call raises RuntimeError instead of talking to the
// parent's X connection and GL context. The GL context is current in the thread that opened
// the window only: a gated call from another thread raises RuntimeError, except the calls
// declared any_thread_gated (input, and the window's state read or set without GL).
#pragma once
#include "args.hpp"
#include <atomic>
#include <pthread.h>
#include <sys/types.h>

namespace pelkin {

// A GPU release asked for by a thread other than the window's: the window's thread runs it
// at its next frame or as it closes the window. `run` releases (into `session` if that is
// still the open window's, else only the memory outside GL) and frees the entry.
struct DeferredRelease {
    DeferredRelease* next;
    unsigned session;
    void (*run)(DeferredRelease* self, bool in_session);
};

// One record for the whole process, although the frame is compiled into each module
// with hidden symbols: the first module to load makes it and publishes it through a
// capsule in the interpreter's dictionary; the others find it there.
struct ProcessState {
    size_t size;                              // layout check against older builds
    PyMutex gate;
    std::atomic<pthread_t> gate_owner;        // the thread holding the gate, for re-entry; 0 for none
    int gate_depth;
    std::atomic<pid_t> pid;                   // this process; updated in a forked child
    std::atomic<pid_t> window_pid;            // the process whose window is open, 0 for none
    std::atomic<pthread_t> window_thread;     // the thread that opened it, 0 for none
    std::atomic<DeferredRelease*> deferred;   // releases for the window's thread, a stack
    std::atomic<int> frame_width, frame_height;  // the window's render size as its last frame began
    int matrix_depth;                         // matrices the package keeps on rlgl's stack between calls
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

// The window module records the window's opening and closing, with the gate held.
inline void window_opened_here() noexcept {
    process_state->window_thread.store(pthread_self());
    process_state->window_pid.store(current_pid());
}
inline void window_closed() noexcept {
    process_state->window_pid.store(0);
    process_state->window_thread.store(0);
}

// Whether GL may be called from this thread: no window is open (any thread may open one),
// or this thread opened it. Read with the gate held, so the window cannot change meanwhile.
inline bool on_window_thread() noexcept {
    pthread_t owner = process_state->window_thread.load(std::memory_order_relaxed);
    return owner == 0 || pthread_equal(owner, pthread_self());
}

[[gnu::cold]] void refuse_parents_window();
[[gnu::cold]] void refuse_other_thread();

// Who may pass a gate: only the window's thread (GL calls), or any thread (raylib's input
// and window state, which the gate alone keeps consistent).
enum class Threads { window, any };

// Holds the gate for a scope; re-entrant within a thread (Python code run inside a gated
// call may make another one). Evaluates false, with RuntimeError set, in a forked child
// and, for Threads::window, in a thread other than the window's.
template <Threads Rule>
class [[nodiscard]] Gate {
public:
    Gate() noexcept {
        ProcessState* s = process_state;
        if (window_of_parent()) [[unlikely]] {
            refuse_parents_window();
            return;
        }
        // The thread's identity from its own register: the thread state would cost a call
        // into the interpreter and a TLS lookup.
        pthread_t me = pthread_self();
        if (pthread_equal(s->gate_owner.load(std::memory_order_relaxed), me)) [[unlikely]] {
            ++s->gate_depth;
        } else {
            PyMutex_Lock(&s->gate);  // releases the interpreter lock while it waits
            s->gate_owner.store(me, std::memory_order_relaxed);
            s->gate_depth = 1;
        }
        held_ = true;
        if constexpr (Rule == Threads::window) {
            pthread_t owner = s->window_thread.load(std::memory_order_relaxed);
            if (owner != 0 && !pthread_equal(owner, me)) [[unlikely]] {
                release();
                refuse_other_thread();
            }
        }
    }
    ~Gate() { release(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    explicit operator bool() const noexcept { return held_; }

private:
    void release() noexcept {
        if (!held_) return;
        held_ = false;
        ProcessState* s = process_state;
        if (--s->gate_depth == 0) {
            s->gate_owner.store(0, std::memory_order_relaxed);
            PyMutex_Unlock(&s->gate);
        }
    }

    bool held_ = false;
};

// The gate of calls into GL: the window's thread only.
using GraphicsLock = Gate<Threads::window>;
// The gate of calls into raylib's input and window state without GL: any thread.
using AnyThreadLock = Gate<Threads::any>;

namespace detail {

template <class Guard, auto Body, class F = decltype(Body)> struct Guarded;
template <class Guard, auto Body, class R, class... A> struct Guarded<Guard, Body, R (*)(A...)> {
    // A body that could not fail can now: void becomes Status, a value becomes its Python
    // object (or null), still typed by the value's kind for introspection.
    using Result = std::conditional_t<std::is_void_v<R> || std::is_same_v<R, Status>, Status,
                                      std::conditional_t<IsConverted<R>::value, R, Converted<std::remove_cvref_t<R>>>>;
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
        } else if constexpr (IsConverted<R>::value) {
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

// The body run behind the graphics gate, on the window's thread.
template <auto Body>
constexpr auto gated = guarded<GraphicsLock, Body>;

// The body run behind the graphics gate, from any thread: it reads or sets raylib's input
// or window state and never calls GL.
template <auto Body>
constexpr auto any_thread_gated = guarded<AnyThreadLock, Body>;

}  // namespace pelkin
