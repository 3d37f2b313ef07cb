// Wave: audio samples in CPU memory. A Wave owns the sample memory its record points to and
// frees it on unload() and at destruction; the record is zeroed once freed. The samples are
// also a buffer (numpy views them without a copy): while a view is open, nothing that would
// move or free the memory (crop, format, unload) runs. No audio device is needed.
#include "wave/wave.hpp"
#include "_frame/file.hpp"
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace pelkin {
namespace {

PyTypeObject wave_type{};
WaveTable wave_table{};

// Record helpers.

// A loaded record whose sample memory raylib's 32-bit sizes cannot describe is freed and
// kept as the empty record.
Wave keep_addressable(Wave record) {
    if (record.data != nullptr && (!is_sample_size(record.sampleSize) || wave_bytes(record) > max_sample_bytes)) {
        UnloadWave(record);
        return Wave{};
    }
    return record;
}

void wav_release(WaveObject* self) {
    UnloadWave(self->_raw);
    self->_raw = Wave{};
}

[[gnu::cold]] PyObject* wav_error(PyObject* kind, const char* message) {
    PyErr_SetString(kind, message);
    return nullptr;
}

[[gnu::cold]] Status wav_fail(PyObject* kind, const char* message) {
    PyErr_SetString(kind, message);
    return Status::error;
}

// What changes or frees the samples waits until every view of them is released.
bool wav_unpinned(WaveObject* self) {
    if (self->_exports == 0) return true;
    PyErr_SetString(PyExc_BufferError, "the Wave's samples are exported to a buffer view: release it first");
    return false;
}

bool wav_loaded(WaveObject* self) {
    if (IsWaveValid(self->_raw)) return true;
    PyErr_SetString(PyExc_ValueError, "the Wave holds no samples");
    return false;
}

// Native slots.

// Takes ownership of the record's samples, also when the object cannot be made.
PyObject* wav_new(Wave record) {
    WaveObject* self = make<WaveObject>();
    if (self == nullptr) {
        UnloadWave(record);
        return nullptr;
    }
    self->_raw = keep_addressable(record);
    return reinterpret_cast<PyObject*>(self);
}

void wav_c_unload(WaveObject* self) {
    if (self->_exports == 0) wav_release(self);
}

constexpr char wave_refused[] =
    "Wave() takes no arguments: use Wave.load(path), Wave.load_from_memory(file_type, data) "
    "or Wave.from_samples(data, sample_rate, sample_size, channels)";

// Python-visible methods.

PyObject* wav_load(const Path& path) {
    if (!readable_by_raylib(path.c_str())) return wav_new(Wave{});
    return wav_new(LoadWave(path.c_str()));
}

PyObject* wav_load_from_memory(Str file_type, Object data) {
    MemoryFile file;
    if (!read_memory_file(file_type.obj, data.obj, file)) return nullptr;
    return wav_new(LoadWaveFromMemory(file.type, file.bytes(), file.size()));
}

// The samples are copied into memory of raylib's allocator, which UnloadWave frees.
PyObject* wav_from_samples(Object data, int sample_rate, int sample_size, int channels) {
    if (sample_rate <= 0) return wav_error(PyExc_ValueError, "sample_rate must be positive");
    if (!is_sample_size(sample_size)) return wav_error(PyExc_ValueError, "sample_size must be 8, 16 or 32");
    if (channels <= 0 || channels > 8) return wav_error(PyExc_ValueError, "channels must be between 1 and 8");
    BufferView view;
    if (!get_sample_buffer(data.obj, view) || !check_sample_items(*view.get(), sample_size)) return nullptr;
    long long frame_bytes = sample_bytes(1, channels, sample_size);
    if (view.size() == 0 || view.size() % frame_bytes != 0) {
        PyErr_Format(PyExc_ValueError, "data holds %zd bytes, not a positive multiple of the %lld bytes of a frame",
                     view.size(), frame_bytes);
        return nullptr;
    }
    if (view.size() > max_sample_bytes) return wav_error(PyExc_ValueError, "data is larger than a Wave may hold (256 MiB)");
    void* samples = MemAlloc(static_cast<unsigned>(view.size()));
    if (samples == nullptr) return PyErr_NoMemory();
    memcpy(samples, view.data(), view.size());
    return wav_new(Wave{static_cast<unsigned>(view.size() / frame_bytes), static_cast<unsigned>(sample_rate),
                        static_cast<unsigned>(sample_size), static_cast<unsigned>(channels), samples});
}

Status wav_unload(WaveObject* self) {
    if (!wav_unpinned(self)) return Status::error;
    wav_release(self);
    return Status::ok;
}

PyObject* wav_copy(WaveObject* self) {
    if (!IsWaveValid(self->_raw)) return wav_new(Wave{});
    Wave copy = WaveCopy(self->_raw);
    if (copy.data == nullptr) return PyErr_NoMemory();
    return wav_new(copy);
}

// WaveCrop only logs a range it cannot use; here that is an error.
Status wav_crop(WaveObject* self, int init_frame, int final_frame) {
    if (!wav_loaded(self) || !wav_unpinned(self)) return Status::error;
    if (init_frame < 0 || init_frame >= final_frame || static_cast<unsigned>(final_frame) > self->_raw.frameCount) {
        PyErr_Format(PyExc_ValueError, "cannot crop frames %d to %d of a Wave of %u frames", init_frame, final_frame,
                     self->_raw.frameCount);
        return Status::error;
    }
    WaveCrop(&self->_raw, init_frame, final_frame);
    return Status::ok;
}

// The size of the converted samples is worked out before raylib allocates them.
Status wav_format(WaveObject* self, int sample_rate, int sample_size, int channels) {
    if (sample_rate <= 0 || sample_rate > 384000)
        return wav_fail(PyExc_ValueError, "sample_rate must be between 1 and 384000");
    if (!is_sample_size(sample_size)) return wav_fail(PyExc_ValueError, "sample_size must be 8, 16 or 32");
    if (channels <= 0 || channels > 8) return wav_fail(PyExc_ValueError, "channels must be between 1 and 8");
    if (!wav_loaded(self) || !wav_unpinned(self)) return Status::error;
    const Wave& raw = self->_raw;
    long long frames = (static_cast<long long>(raw.frameCount) * sample_rate + raw.sampleRate - 1) / raw.sampleRate;
    if (frames > UINT_MAX || sample_bytes(frames, channels, sample_size) > max_sample_bytes) {
        PyErr_Format(PyExc_ValueError, "converting %u frames at %u Hz to %d Hz would exceed the 256 MiB of a Wave",
                     raw.frameCount, raw.sampleRate, sample_rate);
        return Status::error;
    }
    Wave before = raw;
    WaveFormat(&self->_raw, sample_rate, sample_size, channels);
    if (self->_raw.data == before.data && (before.sampleRate != static_cast<unsigned>(sample_rate) ||
                                           before.sampleSize != static_cast<unsigned>(sample_size) ||
                                           before.channels != static_cast<unsigned>(channels)))
        return wav_fail(PyExc_ValueError, "raylib could not convert the Wave to that format");
    return Status::ok;
}

// raylib's ExportWave reports success for a WAV it could not write, so a missing file
// counts as a failure too.
Status wav_exported(bool reported, const Path& path) {
    struct stat info;
    if (reported && stat(path.c_str(), &info) == 0) return Status::ok;
    PyErr_Format(PyExc_OSError, "could not export the Wave to %s", path.c_str());
    return Status::error;
}

// ExportWave sizes its output in int, and ExportWaveAsCode writes up to thirteen characters
// a byte, which fprintf counts in int: larger waves are refused before either overflows.
Status wav_export(WaveObject* self, const Path& path) {
    if (!wav_loaded(self)) return Status::error;
    if (!writable_by_raylib(path.c_str())) return wav_exported(false, path);
    return wav_exported(ExportWave(self->_raw, path.c_str()), path);
}

Status wav_export_as_code(WaveObject* self, const Path& path) {
    if (!wav_loaded(self)) return Status::error;
    if (wave_bytes(self->_raw) > (INT_MAX - 4000) / 13)
        return wav_fail(PyExc_ValueError, "the Wave is too large to export as code");
    if (!writable_by_raylib(path.c_str())) return wav_exported(false, path);
    return wav_exported(ExportWaveAsCode(self->_raw, path.c_str()), path);
}

PyObject* wav_load_samples(WaveObject* self) {
    const Wave& raw = self->_raw;
    if (!IsWaveValid(raw)) return PyList_New(0);
    Py_ssize_t count = static_cast<Py_ssize_t>(raw.frameCount) * raw.channels;
    float* samples = LoadWaveSamples(raw);
    if (samples == nullptr) return PyErr_NoMemory();
    Ref list = steal(PyList_New(count));
    for (Py_ssize_t i = 0; list && i < count; ++i) {
        PyObject* value = PyFloat_FromDouble(samples[i]);
        if (value == nullptr) list = Ref();
        else PyList_SET_ITEM(list.get(), i, value);
    }
    UnloadWaveSamples(samples);
    return list.release();
}

// The samples as one flat view of the sample type, interleaved. memoryview casts a 2-D view
// of "h" or "f" items to another format only through bytes, and a mono Wave is (frames, 1).
PyObject* wav_samples(WaveObject* self) {
    static char nothing[1];
    if (self->_raw.data == nullptr || self->_raw.frameCount == 0)  // memoryview casts no empty shape
        return PyMemoryView_FromMemory(nothing, 0, PyBUF_WRITE);
    Ref view = steal(PyMemoryView_FromObject(reinterpret_cast<PyObject*>(self)));
    if (!view) return nullptr;
    const char* format = PyMemoryView_GET_BUFFER(view.get())->format;  // one of getbuffer's static names
    Ref bytes = steal(PyObject_CallMethod(view.get(), "cast", "s", "B"));
    if (!bytes) return nullptr;
    return PyObject_CallMethod(bytes.get(), "cast", "s", format);
}

// The buffer protocol: the samples as (frames, channels) items of the sample type, writable.

int wav_getbuffer(PyObject* obj, Py_buffer* view, int flags) {
    auto* self = reinterpret_cast<WaveObject*>(obj);
    static char empty[1];
    static char formats[3][2] = {"B", "h", "f"};
    const Wave& raw = self->_raw;
    bool loaded = raw.data != nullptr;
    Py_ssize_t itemsize = loaded ? raw.sampleSize / 8 : 1;
    self->_shape[0] = loaded ? raw.frameCount : 0;
    self->_shape[1] = loaded ? raw.channels : 1;
    self->_strides[1] = itemsize;
    self->_strides[0] = itemsize * self->_shape[1];
    view->buf = loaded ? raw.data : empty;
    view->obj = Py_NewRef(obj);
    view->len = self->_shape[0] * self->_strides[0];
    view->readonly = 0;
    view->itemsize = itemsize;
    view->format = (flags & PyBUF_FORMAT) ? formats[itemsize == 1 ? 0 : itemsize == 2 ? 1 : 2] : nullptr;
    bool nd = (flags & PyBUF_ND) == PyBUF_ND;
    view->ndim = nd ? 2 : 1;
    view->shape = nd ? self->_shape : nullptr;
    view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? self->_strides : nullptr;
    view->suboffsets = nullptr;
    view->internal = nullptr;
    ++self->_exports;
    return 0;
}

void wav_releasebuffer(PyObject* obj, Py_buffer*) { --reinterpret_cast<WaveObject*>(obj)->_exports; }

// Properties.

bool wav_get_valid(WaveObject* self) { return IsWaveValid(self->_raw); }
unsigned wav_get_frame_count(WaveObject* self) { return self->_raw.frameCount; }
unsigned wav_get_sample_rate(WaveObject* self) { return self->_raw.sampleRate; }
unsigned wav_get_sample_size(WaveObject* self) { return self->_raw.sampleSize; }
unsigned wav_get_channels(WaveObject* self) { return self->_raw.channels; }

// The type object and its tables.

PyGetSetDef wav_properties[] = {
    property<wav_get_valid>("valid", "Whether the Wave holds samples (IsWaveValid)."),
    property<wav_get_frame_count>("frame_count", "The number of frames (one sample per channel)."),
    property<wav_get_sample_rate>("sample_rate", "Frames per second."),
    property<wav_get_sample_size>("sample_size", "Bits per sample: 8 (unsigned), 16 (signed) or 32 (float)."),
    property<wav_get_channels>("channels", "The number of channels."),
    {},
};

constexpr FunctionDef wav_methods[] = {
    static_method<wav_load>("load", "path", Doc{"Loads a sound file; valid is False when it cannot be read (LoadWave)."}),
    static_method<wav_load_from_memory>("load_from_memory", "file_type, data",
                                        Doc{"Decodes a sound file held in memory; file_type is its extension (LoadWaveFromMemory)."}),
    static_method<wav_from_samples>("from_samples", "data, sample_rate, sample_size, channels",
                                    Doc{"Makes a Wave from a copy of interleaved samples."}),
    method<wav_unload>("unload", "", Doc{"Frees the samples now (UnloadWave)."}),
    method<wav_copy>("copy", "", Doc{"A new Wave with a copy of the samples (WaveCopy)."}),
    method<wav_crop>("crop", "init_frame, final_frame", Doc{"Keeps the frames from init_frame up to final_frame (WaveCrop)."}),
    method<wav_format>("format", "sample_rate, sample_size, channels",
                       Doc{"Converts the samples to another rate, sample size and channel count (WaveFormat)."}),
    method<wav_export>("export", "path", Doc{"Writes the samples to a .wav, .qoa or .raw file (ExportWave)."}),
    method<wav_export_as_code>("export_as_code", "path", Doc{"Writes the samples as a C header (ExportWaveAsCode)."}),
    method<wav_samples>("samples", "",
                        Doc{"The samples as a flat, writable memoryview of the sample type, channels interleaved "
                            "(memoryview(wave) is the same shaped (frames, channels))."}),
    method<wav_load_samples>("load_samples", "", Doc{"The samples as floats between -1.0 and 1.0 (LoadWaveSamples)."}),
};

PyBufferProcs wav_as_buffer{wav_getbuffer, wav_releasebuffer};

// Module initialisation.

bool wav_exec(PyObject*) {
    wave_table.new_ = wav_new;
    wave_table.c_unload = wav_c_unload;
    WaveObject::table = &wave_table;
    define_type<WaveObject, wav_release>(wave_type, "pelkin.wave.wave.Wave", Py_TPFLAGS_BASETYPE);
    wave_type.tp_new = tp_new_empty_only<WaveObject, wave_refused>;
    wave_type.tp_getset = wav_properties;
    wave_type.tp_as_buffer = &wav_as_buffer;
    wave_type.tp_doc = "Wave()\n--\n\nAudio samples in memory: load, convert, crop and export them, or view them as a buffer.";
    return ready_and_bind_type(wave_type, "Wave", &wave_table) &&
           install_pickle_refusal(wave_type, "Wave", "self._raw cannot be converted to a Python object for pickling") &&
           install_methods(wave_type, "Wave", wav_methods);
}

const Builtin wav_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef wav_module = {
    .short_name = "wave",
    .full_name = "pelkin.wave.wave",
    .type_name = "pelkin.wave.wave.Wave",
    .source_file = __FILE__,
    .builtins = wav_builtins,
    .exec = wav_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_wave() { return pelkin::module_init(pelkin::wav_module); }
