#include "gate.hpp"
#include "file.hpp"
#include <new>
#include <pthread.h>
#include <raylib.h>
#include <unistd.h>

namespace pelkin {

ProcessState* process_state = nullptr;

namespace {

constexpr const char* state_key = "pelkin._frame.process_state";

ProcessState* shared = nullptr;  // set in the module that made the record

// In the child, only the forking thread lives on: a gate held by any other thread would
// stay held forever. The child starts with an open gate and its own pid; a window the
// parent had open stays recorded as the parent's.
void after_fork_in_child() {
    shared->gate = PyMutex{};
    shared->gate_owner.store(0);
    shared->gate_depth = 0;
    shared->pid.store(getpid());
}

}  // namespace

bool attach_process_state() {
    if (process_state != nullptr) return true;
    PyObject* dict = PyInterpreterState_GetDict(PyInterpreterState_Get());  // borrowed
    if (dict == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "no interpreter state dictionary");
        return false;
    }
    PyObject* found = PyDict_GetItemString(dict, state_key);  // borrowed; str keys run no Python code
    if (found != nullptr) {
        auto* state = static_cast<ProcessState*>(PyCapsule_GetPointer(found, state_key));
        if (state == nullptr) return false;
        if (state->size != sizeof(ProcessState)) {
            PyErr_SetString(PyExc_ImportError, "pelkin's modules come from different builds");
            return false;
        }
        process_state = state;
        return true;
    }
    // Kept for the process: modules are never unloaded, and every module points here.
    shared = new (std::nothrow) ProcessState{};
    if (shared == nullptr) {
        PyErr_NoMemory();
        return false;
    }
    shared->size = sizeof(ProcessState);
    shared->pid.store(getpid());
    Ref capsule = steal(PyCapsule_New(shared, state_key, nullptr));
    if (!capsule || PyDict_SetItemString(dict, state_key, capsule.get()) < 0) return false;
    pthread_atfork(nullptr, nullptr, after_fork_in_child);
    // raylib's INFO lines stay off a Python program's output until it asks for them;
    // set once per process, so a level chosen later survives every window and device.
    SetTraceLogLevel(LOG_WARNING);
    guard_raylib_file_reads();
    process_state = shared;
    return true;
}

void refuse_parents_window() {
    PyErr_Format(PyExc_RuntimeError,
                 "the window belongs to process %d; a forked child cannot use it",
                 static_cast<int>(process_state->window_pid.load()));
}

void refuse_other_thread() {
    PyErr_SetString(PyExc_RuntimeError,
                    "the window belongs to the thread that opened it: drawing, GPU resources and "
                    "opening or closing the window are for that thread only");
}

}  // namespace pelkin
