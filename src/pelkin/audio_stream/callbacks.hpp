// The bridge that runs Python callables for raylib's mixer (callbacks.cpp): what the
// stream module reads of it (the slots, the statistics) and the calls it makes.
#pragma once
#include "audio_stream/audio_stream.hpp"
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace pelkin::hooks {

enum class HookKind : unsigned char { stream_callback, processor, mixed_processor };

constexpr int hook_slot_count = 64;
constexpr size_t hook_scratch_bytes = 1 << 16;
// How long the mixer waits for a callback. A thread running Python hands the interpreter
// lock over after the switch interval (5 ms by default), so a callback normally gets it
// within that time.
constexpr auto hook_deadline = std::chrono::milliseconds(15);
// Short spins before sleeping: the answer usually comes within tens of microseconds, and a
// futex wake-up would add about as much again.
constexpr auto mixer_spin = std::chrono::microseconds(150);
constexpr auto worker_spin = std::chrono::microseconds(60);

struct HookSlot {
    PyObject* callable;            // strong reference, changed with the interpreter lock held
    rAudioBuffer* owner;           // the stream's buffer; null for a mixed processor
    HookKind kind;
    char format;                   // 'B', 'h' or 'f'
    unsigned channels;
    unsigned frame_bytes;
    std::atomic<bool> live;        // read by the mixer
    bool retired;                  // no callable, but raylib may still hold the trampoline
};

// Request states, in the order a request goes through them.
enum : uint32_t { req_idle, req_posted, req_running, req_done, req_abandoned };

struct HookRequest {
    std::atomic<uint32_t> state{req_idle};
    int slot;
    unsigned frames;
    char format;
    Py_ssize_t shape;
    Py_ssize_t itemsize;
    bool failed;
};

struct HookStats {
    std::atomic<unsigned long long> requests, completed, abandoned, failed, skipped;
};

// The frames a callable sees, copied from and to the scratch buffer around the call.
struct HookBlock {
    PyObject_HEAD
    unsigned char* data;  // hook_scratch_bytes
    Py_ssize_t exports;
    bool open;            // new exports only while a call runs
    char format[2];
    Py_ssize_t shape;
    Py_ssize_t itemsize;
};

struct HookBridge {
    std::array<HookSlot, hook_slot_count> slots;
    PyTypeObject* block_type = nullptr;     // these two with the interpreter lock held
    HookBlock* block = nullptr;             // the next call's block, exported by nobody
    HookRequest request;
    alignas(64) unsigned char scratch[hook_scratch_bytes];
    std::atomic<uint32_t> wake{0};          // bumped to wake the worker
    std::atomic<int> lock_waiters{0};       // holders of the interpreter lock waiting for raylib's
    std::atomic<bool> closing{false};
    std::atomic<bool> worker_exited{false};
    std::thread* worker = nullptr;          // changed with the interpreter lock held
    std::atomic<bool> running{false};       // whether `worker` serves requests
    PyThreadState* worker_state = nullptr;
    HookStats stats;
    std::atomic<uint32_t> latency_next{0};
    uint32_t latencies_ns[4096];
};

extern HookBridge& bridge;
extern thread_local bool in_audio_callback;
// One trampoline per slot, the function raylib is given for the slot's callable.
extern const std::array<AudioCallback, hook_slot_count> hook_trampolines;

// With the interpreter lock held.
int hook_take_slot(PyObject* callable, rAudioBuffer* owner, HookKind kind, unsigned sample_size, unsigned channels);
void hook_drop_slot(int i, bool raylib_holds_it);
void hook_free_retired(int i);
int hook_find(PyObject* callable, rAudioBuffer* owner, HookKind kind);
void hook_shutdown();
void hook_after_fork_in_child();
// AudioLockEntry's two halves.
bool hook_enter_audio_lock();
void hook_leave_audio_lock();

}  // namespace pelkin::hooks
