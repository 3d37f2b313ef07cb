// AudioStream: one raylib audio stream record. Shared by the module that defines the
// type and the modules that import it (sound and music hand these objects out), with the
// entry to raylib's audio lock that every module takes while Python callbacks may run.
#pragma once
#include "_frame/frame.hpp"
#include "_frame/optargs.hpp"
#include "audio/device.hpp"
#include <raylib.h>

namespace pelkin {

struct AudioStreamObject;

struct AudioStreamTable {
    // is_owner (default 0): whether the object releases the stream.
    PyObject* (*cfrom_struct)(AudioStream record, const OptArgs<int>* optional);
    PyObject* (*new_)(int sample_rate, int sample_size, int channels);
    void (*c_unload)(AudioStreamObject* self);
    // Around a raylib call that takes raylib's audio lock, made with the interpreter lock
    // held (see AudioLockEntry). enter fails (RuntimeError) inside an audio callback.
    bool (*enter_audio_lock)();
    void (*leave_audio_lock)();
    // The device's mixed processors, Python callables.
    Status (*attach_mixed_processor)(PyObject* processor);
    Status (*detach_mixed_processor)(PyObject* processor);
};

struct AudioStreamObject {
    PyObject_HEAD
    const AudioStreamTable* vtab;
    AudioStream _raw;
    int _is_owner;
    float _volume;
    float _pitch;
    float _pan;

    static inline PyTypeObject* type = nullptr;
    static inline const AudioStreamTable* table = nullptr;
    // No object fields, but garbage-collected: the stream's callbacks may refer to it.
    static constexpr auto object_fields() { return std::array<PyObject* AudioStreamObject::*, 0>{}; }
};

// Importers check this size: header, table pointer, the record and the four fields.
static_assert(sizeof(AudioStreamObject) == 72);

// raylib's mixer calls Python callbacks while it holds raylib's audio lock, and waits for
// them on a pelkin thread that needs the interpreter lock. A thread that holds the
// interpreter lock and then waits for raylib's lock would stall the mixer's callback, so
// every such call is made inside an entry: it first lets a running callback finish (the
// interpreter lock released meanwhile), then tells the mixer that a holder of the
// interpreter lock is waiting, so that the mixer gives up a callback rather than wait for
// it. Records are read after entering: the object may change while the lock is released.
//   AudioLockEntry entry(table);  if (!entry) return nullptr;  PlayAudioStream(self->_raw);
class AudioLockEntry {
public:
    explicit AudioLockEntry(const AudioStreamTable* table) noexcept
        : table_(table), entered_(table->enter_audio_lock()) {}
    AudioLockEntry(const AudioLockEntry&) = delete;
    AudioLockEntry& operator=(const AudioLockEntry&) = delete;
    ~AudioLockEntry() { if (entered_) table_->leave_audio_lock(); }
    explicit operator bool() const noexcept { return entered_; }
private:
    const AudioStreamTable* table_;
    bool entered_;
};

}  // namespace pelkin
