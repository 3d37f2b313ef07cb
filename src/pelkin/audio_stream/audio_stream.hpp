// AudioStream: one raylib audio stream record. Shared by the module that defines the
// type and the modules that import it (sound and music hand these objects out).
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
};

// Importers check this size: header, table pointer, the record and the four fields.
static_assert(sizeof(AudioStreamObject) == 72);

}  // namespace pelkin
