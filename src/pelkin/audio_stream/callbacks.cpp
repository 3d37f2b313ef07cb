// Python callbacks of raylib's mixer: stream callbacks (they write a stream's frames),
// stream processors and mixed processors (they change float stereo frames in place).
//
// raylib calls an AudioCallback, a plain function pointer without user data, from its mixer
// thread while holding its audio lock. Each Python callable therefore takes one of a fixed
// set of slots, each with its own trampoline function. A trampoline never touches Python:
// it copies the frames into a scratch buffer, posts a request to one pelkin thread and
// waits for it with a deadline. That thread takes the interpreter lock, calls the callable
// on a memoryview of a block of its own (HookBlock), copies the block to the scratch buffer
// and answers. The mixer copies the answer back, or,
// when the request failed, raised or ran out of time, gives silence (a stream callback) or
// leaves the frames as they were (a processor). So:
//  - no deadlock: the mixer never waits without a deadline, and it gives a request up at
//    once when a thread that holds the interpreter lock waits for raylib's lock
//    (AudioLockEntry in audio_stream.hpp);
//  - no Python after the interpreter is gone: at exit the thread is stopped and joined
//    before finalisation, and trampolines answer without posting from then on;
//  - no Python once the callable is gone: the thread reads the slot's callable with the
//    interpreter lock held, and a request given up before it started never runs;
//  - no view kept past the call reaches the mixer: the block is exported only during the
//    call, and one still exported after it is left to its views and never used again.
// Exceptions of callables go to the unraisable hook.
#include "audio_stream/callbacks.hpp"
#include "wave/wave.hpp"
#include <climits>
#include <cstring>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace pelkin::hooks {

// Never freed: the mixer thread may call a trampoline until the process ends.
HookBridge& bridge = *new HookBridge();
thread_local bool in_audio_callback = false;

namespace {

long futex(std::atomic<uint32_t>& word, int op, uint32_t value, const timespec* timeout) {
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), op, value, timeout, nullptr, 0);
}

void futex_wake_all(std::atomic<uint32_t>& word) { futex(word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr); }

// Waits while `word` holds `value`, at most until `deadline`, spinning for `spin` first.
// Returns the value seen last.
template <class Deadline>
uint32_t wait_while(std::atomic<uint32_t>& word, uint32_t value, Deadline deadline, std::chrono::nanoseconds spin,
                    const std::atomic<int>* give_up = nullptr) {
    using clock = std::chrono::steady_clock;
    auto spin_end = clock::now() + spin;
    uint32_t seen;
    while ((seen = word.load(std::memory_order_acquire)) == value) {
        if (give_up != nullptr && give_up->load(std::memory_order_acquire) > 0) break;
        auto now = clock::now();
        if (now >= deadline) break;
        if (now < spin_end) {
            __builtin_ia32_pause();
            continue;
        }
        // Sleep in short slices, so a waiter for raylib's lock is noticed soon.
        auto slice = std::min<clock::duration>(deadline - now, std::chrono::microseconds(500));
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(slice).count();
        timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        futex(word, FUTEX_WAIT_PRIVATE, value, &ts);
    }
    return seen;
}

void record_latency(std::chrono::steady_clock::duration took) {
    uint32_t i = bridge.latency_next.fetch_add(1, std::memory_order_relaxed);
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    bridge.latencies_ns[i % 4096] = static_cast<uint32_t>(std::min<long long>(ns, UINT32_MAX));
}

// The callables' blocks, with the interpreter lock held.

int hook_block_get_buffer(PyObject* self, Py_buffer* view, int flags) {
    auto* block = reinterpret_cast<HookBlock*>(self);
    if (!block->open) {
        view->obj = nullptr;
        PyErr_SetString(PyExc_BufferError, "an audio callback's buffer can be used only while the callback runs");
        return -1;
    }
    view->obj = Py_NewRef(self);
    view->buf = block->data;
    view->len = block->shape * block->itemsize;
    view->readonly = 0;
    view->itemsize = block->itemsize;
    view->format = flags & PyBUF_FORMAT ? block->format : nullptr;
    view->ndim = 1;
    view->shape = flags & PyBUF_ND ? &block->shape : nullptr;
    view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? &block->itemsize : nullptr;
    view->suboffsets = nullptr;
    view->internal = nullptr;
    ++block->exports;
    return 0;
}

void hook_block_release_buffer(PyObject* self, Py_buffer*) { --reinterpret_cast<HookBlock*>(self)->exports; }

void hook_block_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyMem_RawFree(reinterpret_cast<HookBlock*>(self)->data);
    type->tp_free(self);
    Py_DECREF(type);
}

bool hook_make_block_type() {
    if (bridge.block_type != nullptr) return true;
    static PyType_Slot slots[] = {{Py_bf_getbuffer, reinterpret_cast<void*>(hook_block_get_buffer)},
                                  {Py_bf_releasebuffer, reinterpret_cast<void*>(hook_block_release_buffer)},
                                  {Py_tp_dealloc, reinterpret_cast<void*>(hook_block_dealloc)},
                                  {0, nullptr}};
    static PyType_Spec spec = {"pelkin.audio_stream.CallbackBuffer", sizeof(HookBlock), 0,
                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};
    bridge.block_type = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&spec));
    return bridge.block_type != nullptr;
}

// The block for the next call: the last one again unless something still holds it.
HookBlock* hook_take_block() {
    if (bridge.block != nullptr) return bridge.block;
    HookBlock* block = PyObject_New(HookBlock, bridge.block_type);
    if (block == nullptr) return nullptr;
    block->data = static_cast<unsigned char*>(PyMem_RawMalloc(hook_scratch_bytes));
    block->exports = 0;
    block->open = false;
    block->format[1] = '\0';
    if (block->data == nullptr) {
        Py_DECREF(block);
        PyErr_NoMemory();
        return nullptr;
    }
    bridge.block = block;
    return block;
}

// After a call: a block that a view or any other reference still holds is theirs alone.
void hook_close_block(HookBlock* block) {
    block->open = false;
    if (block->exports > 0 || Py_REFCNT(block) > 1) Py_CLEAR(bridge.block);
}

// The worker thread: answers requests with the interpreter lock.

void hook_run_request() {
    HookRequest& req = bridge.request;
    PyEval_RestoreThread(bridge.worker_state);
    uint32_t expected = req_posted;
    // A request given up while this thread waited for the interpreter lock never runs.
    if (!bridge.closing.load() && req.state.compare_exchange_strong(expected, req_running)) {
        const HookSlot& slot = bridge.slots[req.slot];
        PyObject* callable = slot.callable;
        bool ok = false;
        HookBlock* block = callable != nullptr ? hook_take_block() : nullptr;
        if (block != nullptr) {
            Ref keep = borrow(callable);
            size_t bytes = static_cast<size_t>(req.shape * req.itemsize);
            if (slot.kind == HookKind::stream_callback) memset(block->data, 0, bytes);
            else memcpy(block->data, bridge.scratch, bytes);
            block->format[0] = req.format;
            block->shape = req.shape;
            block->itemsize = req.itemsize;
            block->open = true;
            Ref view = steal(PyMemoryView_FromObject(reinterpret_cast<PyObject*>(block)));
            Ref frames = steal(PyLong_FromUnsignedLong(req.frames));
            in_audio_callback = true;
            Ref result = view && frames ? steal(PyObject_CallFunctionObjArgs(keep.get(), view.get(), frames.get(), nullptr))
                                        : Ref();
            in_audio_callback = false;
            ok = static_cast<bool>(result);
            if (ok) memcpy(bridge.scratch, block->data, bytes);
            else PyErr_WriteUnraisable(keep.get());
            if (view) {
                Ref released = steal(PyObject_CallMethod(view.get(), "release", nullptr));
                if (!released) PyErr_Clear();  // still exported: the block stays with its views
            }
            view = Ref();
            hook_close_block(block);
        } else if (callable != nullptr) {
            PyErr_WriteUnraisable(callable);
        }
        req.failed = !ok;
        expected = req_running;
        if (!req.state.compare_exchange_strong(expected, req_done)) req.state.store(req_idle);
        futex_wake_all(req.state);
    }
    bridge.worker_state = PyEval_SaveThread();
}

// The mixer asks once per device period, a burst of requests (one per callback) within
// that period's mix. Waking a sleeping thread costs tens of microseconds, far more on a busy
// machine, so the worker learns the period and is already spinning when the next burst is
// due: it sleeps until shortly before (`lead`), spins through the expected time, and sleeps
// until woken when no request comes. `lead` grows when a burst finds the worker asleep and
// shrinks while it does not (100 to 500 us): the spinning costs about two leads per period,
// some 10 % of a core at a 6 ms period.
void hook_worker() {
    using clock = std::chrono::steady_clock;
    using std::chrono::microseconds;
    constexpr clock::duration same_burst = microseconds(1000), least_lead = microseconds(100),
                              most_lead = microseconds(500), longest_period = microseconds(200000);
    uint32_t last = bridge.wake.load();
    clock::time_point burst_start{}, last_request{};
    clock::duration period{}, lead = microseconds(300);
    for (;;) {
        bool spinning = wait_while(bridge.wake, last, clock::now() + worker_spin, worker_spin) != last;
        if (!spinning && period != clock::duration{}) {
            clock::time_point expected = burst_start + period;
            if (clock::now() < expected + lead) {
                auto wake_at = expected - lead;
                while (bridge.wake.load() == last && clock::now() < wake_at) {
                    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wake_at - clock::now()).count();
                    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
                    if (ns > 0) futex(bridge.wake, FUTEX_WAIT_PRIVATE, last, &ts);
                }
                spinning = wait_while(bridge.wake, last, expected + lead, expected + lead - clock::now()) != last;
            }
        }
        while (bridge.wake.load() == last && !bridge.closing.load()) futex(bridge.wake, FUTEX_WAIT_PRIVATE, last, nullptr);
        last = bridge.wake.load();
        if (bridge.closing.load()) break;
        if (bridge.request.state.load(std::memory_order_acquire) != req_posted) continue;
        clock::time_point now = clock::now();
        if (now - last_request > same_burst) {
            clock::duration gap = now - burst_start;
            period = gap < longest_period ? (period == clock::duration{} ? gap : (period * 7 + gap) / 8)
                                          : clock::duration{};
            burst_start = now;
            lead = spinning ? std::max(least_lead, lead - microseconds(10)) : std::min(most_lead, lead * 2);
        }
        hook_run_request();
        last_request = clock::now();
    }
    bridge.worker_exited.store(true);
    futex_wake_all(bridge.request.state);
}

bool hook_start_worker() {
    if (bridge.worker != nullptr) return true;
    if (bridge.closing.load()) {
        PyErr_SetString(PyExc_RuntimeError, "audio callbacks cannot be set while the interpreter exits");
        return false;
    }
    if (!hook_make_block_type()) return false;
    // The worker's thread state is made here, with the interpreter lock held, and used by
    // the worker only.
    PyThreadState* state = PyThreadState_New(PyThreadState_GetInterpreter(PyThreadState_Get()));
    if (state == nullptr) return PyErr_NoMemory(), false;
    bridge.worker_state = state;
    try {
        bridge.worker = new std::thread(hook_worker);
        bridge.running.store(true);
    } catch (...) {
        PyThreadState_Clear(state);
        PyThreadState_Delete(state);
        bridge.worker_state = nullptr;
        PyErr_SetString(PyExc_RuntimeError, "the audio callback thread could not be started");
        return false;
    }
    return true;
}

}  // namespace

// At exit, before the interpreter is finalised: no request is posted any more, and the
// worker ends (a callable it is running finishes first: the interpreter lock is released
// while waiting for it).
void hook_shutdown() {
    bridge.closing.store(true);
    bridge.running.store(false);
    if (bridge.worker == nullptr) return;
    bridge.wake.fetch_add(1);
    futex_wake_all(bridge.wake);
    Py_BEGIN_ALLOW_THREADS
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!bridge.worker_exited.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Py_END_ALLOW_THREADS
    if (bridge.worker_exited.load()) {
        bridge.worker->join();
        PyThreadState_Clear(bridge.worker_state);
        PyThreadState_Delete(bridge.worker_state);
    } else {
        bridge.worker->detach();  // a callable that never returns: its thread is left behind
    }
    bridge.worker = nullptr;
}

// A child process has no worker thread: one is started again when needed. The slots'
// callables are the child's own objects.
void hook_after_fork_in_child() {
    bridge.running.store(false);
    bridge.worker = nullptr;   // the parent's std::thread object is abandoned, not destroyed
    bridge.worker_state = nullptr;
    bridge.request.state.store(req_idle);
    bridge.worker_exited.store(false);
    bridge.lock_waiters.store(0);
}

namespace {

// The mixer's side.

void hook_answer_failed(const HookSlot& slot, void* frames, unsigned count) {
    if (slot.kind == HookKind::stream_callback) memset(frames, 0, static_cast<size_t>(count) * slot.frame_bytes);
}

// One request of at most the scratch buffer's size; false when it did not succeed.
bool hook_request(int index, HookSlot& slot, unsigned char* frames, unsigned count) {
    HookRequest& req = bridge.request;
    if (bridge.closing.load() || !bridge.running.load()) return false;
    if (bridge.lock_waiters.load() > 0 || req.state.load(std::memory_order_acquire) != req_idle) {
        bridge.stats.skipped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    size_t bytes = static_cast<size_t>(count) * slot.frame_bytes;
    if (slot.kind != HookKind::stream_callback) memcpy(bridge.scratch, frames, bytes);
    req.slot = index;
    req.frames = count;
    req.format = slot.format;
    req.itemsize = slot.format == 'B' ? 1 : slot.format == 'h' ? 2 : 4;
    req.shape = static_cast<Py_ssize_t>(count) * slot.channels;
    req.failed = false;
    bridge.stats.requests.fetch_add(1, std::memory_order_relaxed);
    auto posted = std::chrono::steady_clock::now();
    req.state.store(req_posted, std::memory_order_release);
    bridge.wake.fetch_add(1, std::memory_order_release);
    futex(bridge.wake, FUTEX_WAKE_PRIVATE, 1, nullptr);
    uint32_t seen = req_posted;
    auto deadline = posted + hook_deadline;
    while (seen == req_posted || seen == req_running) {
        seen = wait_while(req.state, seen, deadline, mixer_spin, &bridge.lock_waiters);
        bool expired = std::chrono::steady_clock::now() >= deadline || bridge.lock_waiters.load() > 0;
        if ((seen == req_posted || seen == req_running) && (expired || bridge.worker_exited.load())) {
            // Give the request up: a posted one never runs, a running one is dropped when done.
            uint32_t expected = seen;
            if (req.state.compare_exchange_strong(expected, seen == req_posted ? req_idle : req_abandoned)) {
                bridge.stats.abandoned.fetch_add(1, std::memory_order_relaxed);
                futex_wake_all(req.state);
                return false;
            }
            seen = expected;
        }
    }
    if (seen != req_done) return false;
    bool ok = !req.failed;
    if (ok) {
        memcpy(frames, bridge.scratch, bytes);
        bridge.stats.completed.fetch_add(1, std::memory_order_relaxed);
        record_latency(std::chrono::steady_clock::now() - posted);
    } else {
        bridge.stats.failed.fetch_add(1, std::memory_order_relaxed);
    }
    req.state.store(req_idle, std::memory_order_release);
    futex_wake_all(req.state);
    return ok;
}

void hook_dispatch(int index, void* data, unsigned frames) {
    HookSlot& slot = bridge.slots[index];
    auto* bytes = static_cast<unsigned char*>(data);
    if (!slot.live.load(std::memory_order_acquire)) return hook_answer_failed(slot, data, frames);
    unsigned per_request = static_cast<unsigned>(hook_scratch_bytes / slot.frame_bytes);
    for (unsigned done = 0; done < frames;) {
        unsigned count = std::min(per_request, frames - done);
        unsigned char* chunk = bytes + static_cast<size_t>(done) * slot.frame_bytes;
        if (!hook_request(index, slot, chunk, count)) hook_answer_failed(slot, chunk, count);
        done += count;
    }
}

template <int I>
void hook_trampoline(void* data, unsigned frames) {
    hook_dispatch(I, data, frames);
}

}  // namespace

constexpr std::array<AudioCallback, hook_slot_count> hook_trampolines = []<int... I>(std::integer_sequence<int, I...>) {
    return std::array<AudioCallback, sizeof...(I)>{&hook_trampoline<I>...};
}(std::make_integer_sequence<int, hook_slot_count>{});

// Slots, with the interpreter lock held.

// The slot and trampoline for a new callable; RuntimeError when all are taken.
int hook_take_slot(PyObject* callable, rAudioBuffer* owner, HookKind kind, unsigned sample_size, unsigned channels) {
    if (!hook_start_worker()) return -1;
    for (int i = 0; i < hook_slot_count; ++i) {
        HookSlot& slot = bridge.slots[i];
        if (slot.callable != nullptr || slot.retired) continue;
        slot.callable = Py_NewRef(callable);
        slot.owner = owner;
        slot.kind = kind;
        slot.format = sample_format(sample_size);
        slot.channels = channels;
        slot.frame_bytes = channels * (sample_size / 8);
        slot.live.store(true, std::memory_order_release);
        return i;
    }
    PyErr_Format(PyExc_RuntimeError, "at most %d audio callbacks and processors can be set at once", hook_slot_count);
    return -1;
}

// The callable is dropped at once; the slot is reused only once raylib no longer holds its
// trampoline (`retired` until then).
void hook_drop_slot(int i, bool raylib_holds_it) {
    HookSlot& slot = bridge.slots[i];
    slot.live.store(false, std::memory_order_release);
    slot.retired = raylib_holds_it;
    if (!raylib_holds_it) slot.owner = nullptr;
    PyObject* callable = std::exchange(slot.callable, nullptr);
    Py_XDECREF(callable);
}

void hook_free_retired(int i) {
    bridge.slots[i].retired = false;
    bridge.slots[i].owner = nullptr;
}

// The slot of `callable` among the live slots of `owner` and `kind`, the same object first,
// else one that compares equal (a bound method is a new object at each attribute access):
// its index, -1 when none matches, -2 on an error of the comparison.
int hook_find(PyObject* callable, rAudioBuffer* owner, HookKind kind) {
    auto matches = [&](const HookSlot& slot) {
        return slot.callable != nullptr && slot.owner == owner && slot.kind == kind;
    };
    for (int i = 0; i < hook_slot_count; ++i)
        if (matches(bridge.slots[i]) && bridge.slots[i].callable == callable) return i;
    for (int i = 0; i < hook_slot_count; ++i) {
        if (!matches(bridge.slots[i])) continue;
        Ref keep = borrow(bridge.slots[i].callable);
        int same = PyObject_RichCompareBool(keep.get(), callable, Py_EQ);
        if (same < 0) return -2;
        if (same) return i;
    }
    return -1;
}

// AudioLockEntry's two halves.

bool hook_enter_audio_lock() {
    if (in_audio_callback) {
        PyErr_SetString(PyExc_RuntimeError, "raylib's audio functions cannot be called from an audio callback");
        return false;
    }
    if (bridge.running.load() && bridge.request.state.load(std::memory_order_acquire) != req_idle) {
        Py_BEGIN_ALLOW_THREADS
        auto deadline = std::chrono::steady_clock::now() + hook_deadline;
        uint32_t seen;
        while ((seen = bridge.request.state.load(std::memory_order_acquire)) != req_idle &&
               std::chrono::steady_clock::now() < deadline)
            wait_while(bridge.request.state, seen, deadline, std::chrono::microseconds(20));
        Py_END_ALLOW_THREADS
    }
    bridge.lock_waiters.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void hook_leave_audio_lock() { bridge.lock_waiters.fetch_sub(1, std::memory_order_acq_rel); }

}  // namespace pelkin::hooks
