// Wave: audio samples in CPU memory, in raylib's Wave record. Shared by the module that
// defines the type and the modules that read its record (Sound.load_from_wave).
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct WaveObject;

struct WaveTable {
    PyObject* (*new_)(Wave record);
    void (*c_unload)(WaveObject* self);
};

struct WaveObject {
    PyObject_HEAD
    const WaveTable* vtab;
    Wave _raw;
    Py_ssize_t _exports;      // buffer views open on the samples: they pin the allocation
    Py_ssize_t _shape[2];     // (frames, channels) of the views
    Py_ssize_t _strides[2];

    static inline PyTypeObject* type = nullptr;
    static inline const WaveTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(WaveObject) == 88);

// raylib sizes sample memory in 32-bit unsigned arithmetic, in bits before dividing by 8.
// Sample memory beyond this bound (256 MiB) is refused before raylib allocates, so that no
// size wraps.
constexpr long long max_sample_bytes = 1LL << 28;

inline long long sample_bytes(long long frames, long long channels, long long sample_size) {
    return frames * channels * (sample_size / 8);
}

inline long long wave_bytes(const Wave& w) { return sample_bytes(w.frameCount, w.channels, w.sampleSize); }

inline bool is_sample_size(long long sample_size) { return sample_size == 8 || sample_size == 16 || sample_size == 32; }

// The format character of raylib's samples: unsigned 8-bit, signed 16-bit, 32-bit float.
inline char sample_format(unsigned sample_size) {
    return sample_size == 8 ? 'B' : sample_size == 16 ? 'h' : 'f';
}

// Checks a buffer of samples for a stream or a wave of `sample_size` bits: raw bytes of any
// kind, or items of exactly the sample type (native byte order). Sets ValueError otherwise.
inline bool check_sample_items(const Py_buffer& view, unsigned sample_size) {
    const char* format = view.format ? view.format : "B";
    if (*format == '@' || *format == '=' || *format == '<') ++format;
    bool raw_bytes = view.itemsize == 1 && format[0] != '\0' && format[1] == '\0' &&
                     (format[0] == 'B' || format[0] == 'b' || format[0] == 'c');
    bool samples = view.itemsize == sample_size / 8 && format[0] == sample_format(sample_size) && format[1] == '\0';
    if (raw_bytes || samples) return true;
    PyErr_Format(PyExc_ValueError, "data must hold bytes or %u-bit samples of format '%c', not items of format '%s'",
                 sample_size, sample_format(sample_size), view.format ? view.format : "B");
    return false;
}

// A contiguous buffer with its item format, released with the handle. Returns false with
// the exporter's error (TypeError, BufferError for a non-contiguous view) set.
inline bool get_sample_buffer(PyObject* data, BufferView& view) {
    return PyObject_GetBuffer(data, view.get(), PyBUF_ND | PyBUF_FORMAT) == 0;
}

}  // namespace pelkin
