// AudioStream: a raylib audio stream, fed by update() or by a Python callback, with Python
// processors. An object made by AudioStream.load (or the table's `new`) owns its stream and
// releases it. One made by `cfrom_struct` without is_owner (what Sound and Music hand out)
// only describes its owner's stream: the owner may release the buffer at any time without
// telling it, so such an object never reads, plays, changes or releases the buffer, and
// only its format numbers can be read.
//
// The module also hosts the bridge that runs Python callbacks for raylib's mixer
// (callbacks.cpp), for streams here and for the device's mixed processors.
#include "audio_stream/audio_stream.hpp"
#include "wave/wave.hpp"
#include "audio_stream/callbacks.hpp"
#include <vector>

namespace pelkin {
namespace {

using namespace hooks;

PyTypeObject audio_stream_type{};
constexpr char audio_stream_refused[] =
    "AudioStream() takes no arguments: use AudioStream.load(sample_rate, sample_size, channels)";
AudioStreamTable audio_stream_table{};
// Releases asked for inside an audio callback, where raylib's lock cannot be taken: they
// go to the device's releases at the next entry outside one.
std::vector<AudioStream> as_deferred;

constexpr int max_stream_rate = 384000;       // miniaudio's highest sample rate
constexpr int max_buffer_size = 1 << 20;      // frames per sub-buffer

[[gnu::cold]] PyObject* as_bad_format(const char* what, int value) {
    PyErr_Format(PyExc_ValueError, "unsupported %s: %d", what, value);
    return nullptr;
}

[[gnu::cold]] bool as_refuse(PyObject* kind, const char* message) {
    PyErr_SetString(kind, message);
    return false;
}

// Record helpers.

// raylib frees neither a stream's callback slot nor its processors' list nodes: both are
// taken off the stream before it goes.
void as_release_stream(AudioStream record) {
    for (int i = 0; i < hook_slot_count; ++i) {
        HookSlot& slot = bridge.slots[i];
        if (slot.owner != record.buffer || !slot.retired) continue;
        if (slot.kind == HookKind::processor) DetachAudioStreamProcessor(record, hook_trampolines[i]);
        hook_free_retired(i);
    }
    UnloadAudioStream(record);
}

// Through the device's releases: now, or once a closed device opens again.
void as_release(const AudioStream& record) { release_audio<AudioStream, as_release_stream>(record.buffer, record); }

void as_run_deferred() {
    if (as_deferred.empty() || in_audio_callback) return;
    std::vector<AudioStream> due;
    due.swap(as_deferred);
    for (const AudioStream& record : due) as_release(record);
}

// The stream's callables are dropped at once; raylib keeps calling the trampolines (which
// then answer silence) until the stream is released.
void as_retire_hooks(rAudioBuffer* buffer) {
    for (int i = 0; i < hook_slot_count; ++i) {
        HookSlot& slot = bridge.slots[i];
        if (slot.owner == buffer && slot.callable != nullptr) hook_drop_slot(i, true);
    }
}

// 1: the object owns a loaded stream; 0: nothing loaded (raylib ignores a null buffer);
// -1 with ValueError: the stream belongs to a Sound or Music.
int as_usable(const AudioStreamObject* self) {
    if (self->_raw.buffer == nullptr) return 0;
    if (self->_is_owner) return audio_device->may_use(self->_raw.buffer) ? 1 : -1;
    PyErr_SetString(PyExc_ValueError,
                    "this AudioStream describes the stream of a Sound or Music: use that object to play it");
    return -1;
}

bool as_loaded(const AudioStreamObject* self) {
    int usable = as_usable(self);
    if (usable == 0) as_refuse(PyExc_ValueError, "the AudioStream is not loaded");
    return usable == 1;
}

// Native slots.

PyObject* as_cfrom_struct(AudioStream record, const OptArgs<int>* optional) {
    int is_owner = optional_arg<0>(optional, 0);
    AudioStreamObject* self = make<AudioStreamObject>();
    if (self == nullptr) {
        if (is_owner && record.buffer != nullptr) as_deferred.push_back(record);
        return nullptr;
    }
    self->_raw = record;
    self->_is_owner = is_owner;
    self->_volume = 1.0f;
    self->_pitch = 1.0f;
    self->_pan = 0.0f;
    return reinterpret_cast<PyObject*>(self);
}

// raylib sizes the stream's buffers from these numbers unchecked. Without an open device
// raylib has no rate to convert to: the stream is made without a buffer (valid False).
PyObject* as_new(int sample_rate, int sample_size, int channels) {
    if (sample_rate <= 0 || sample_rate > max_stream_rate) return as_bad_format("sample rate", sample_rate);
    if (!is_sample_size(sample_size)) return as_bad_format("sample size", sample_size);
    if (channels != 1 && channels != 2) return as_bad_format("channel count", channels);
    AudioStream record{nullptr, nullptr, static_cast<unsigned>(sample_rate), static_cast<unsigned>(sample_size),
                       static_cast<unsigned>(channels)};
    if (!audio_device->may_load() || !warn_without_device("AudioStream.load()")) return nullptr;
    if (IsAudioDeviceReady()) {
        AudioLockEntry entry(&audio_stream_table);
        if (!entry) return nullptr;
        as_run_deferred();
        record = LoadAudioStream(record.sampleRate, record.sampleSize, record.channels);
        audio_device->adopt(record.buffer);
    }
    OptArgs<int> owner{1, 1};
    return as_cfrom_struct(record, &owner);
}

void as_c_unload(AudioStreamObject* self) {
    if (!self->_is_owner || self->_raw.buffer == nullptr) return;
    AudioStream record = self->_raw;
    self->_raw.buffer = nullptr;
    as_retire_hooks(record.buffer);
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) {
        PyErr_Clear();
        as_deferred.push_back(record);
        return;
    }
    as_run_deferred();
    as_release(record);
}

bool as_enter_audio_lock() { return hook_enter_audio_lock(); }
void as_leave_audio_lock() { hook_leave_audio_lock(); }

// The device's mixed processors: float stereo frames of the whole mix.
Status as_attach_mixed_processor(PyObject* processor) {
    if (!PyCallable_Check(processor)) return argument_type_error("callable", processor), Status::error;
    int slot = hook_take_slot(processor, nullptr, HookKind::mixed_processor, 32, 2);
    if (slot < 0) return Status::error;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) {
        hook_drop_slot(slot, false);
        return Status::error;
    }
    AttachAudioMixedProcessor(hook_trampolines[slot]);
    return Status::ok;
}

Status as_detach_mixed_processor(PyObject* processor) {
    int slot = hook_find(processor, nullptr, HookKind::mixed_processor);
    if (slot == -2) return Status::error;
    if (slot == -1) return as_refuse(PyExc_ValueError, "the processor is not attached"), Status::error;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) return Status::error;
    DetachAudioMixedProcessor(hook_trampolines[slot]);
    hook_drop_slot(slot, false);
    return Status::ok;
}

// Python-visible methods.

PyObject* as_load(int sample_rate, int sample_size, int channels) {
    return as_new(sample_rate, sample_size, channels);
}

// Inside an audio callback raylib's lock is the mixer's: the stream cannot be released there.
Status as_unload(AudioStreamObject* self) {
    if (as_usable(self) <= 0) return PyErr_Occurred() ? Status::error : Status::ok;
    if (in_audio_callback)
        return as_refuse(PyExc_RuntimeError, "an AudioStream cannot be unloaded from an audio callback"),
               Status::error;
    as_c_unload(self);
    return Status::ok;
}

// UpdateAudioStream copies frame_count frames of the stream's format from the data; more
// than its sub-buffer holds it drops with a warning.
Status as_update(AudioStreamObject* self, Object data, int frame_count) {
    BufferView view;
    if (!get_sample_buffer(data.obj, view)) return Status::error;
    if (!as_loaded(self)) return Status::error;
    const AudioStream& raw = self->_raw;
    if (!check_sample_items(*view.get(), raw.sampleSize)) return Status::error;
    if (frame_count < 0) {
        PyErr_Format(PyExc_ValueError, "frame_count must not be negative, got %d", frame_count);
        return Status::error;
    }
    long long needed = sample_bytes(frame_count, raw.channels, raw.sampleSize);
    if (view.size() < needed) {
        PyErr_Format(PyExc_ValueError, "data holds %zd bytes, %d frames need %lld", view.size(), frame_count, needed);
        return Status::error;
    }
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) return Status::error;
    if (self->_raw.buffer == nullptr) return as_refuse(PyExc_ValueError, "the AudioStream is not loaded"), Status::error;
    UpdateAudioStream(self->_raw, view.data(), frame_count);
    return Status::ok;
}

template <void (*Call)(AudioStream)>
Status as_call(AudioStreamObject* self) {
    int usable = as_usable(self);
    if (usable <= 0) return usable == 0 ? Status::ok : Status::error;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) return Status::error;
    Call(self->_raw);
    return Status::ok;
}

// The callback writes the stream's frames when raylib's mixer needs them: callback(buffer,
// frames), the buffer of frames * channels samples of the stream's format.
Status as_set_callback(AudioStreamObject* self, Object callback) {
    if (callback.obj != Py_None && !PyCallable_Check(callback.obj))
        return argument_type_error("callable or None", callback.obj), Status::error;
    if (!as_loaded(self)) return Status::error;
    rAudioBuffer* buffer = self->_raw.buffer;
    int slot = -1;
    if (callback.obj != Py_None) {
        slot = hook_take_slot(callback.obj, buffer, HookKind::stream_callback, self->_raw.sampleSize,
                              self->_raw.channels);
        if (slot < 0) return Status::error;
    }
    AudioLockEntry entry(&audio_stream_table);
    if (!entry || self->_raw.buffer != buffer) {
        if (entry) as_refuse(PyExc_ValueError, "the AudioStream was unloaded meanwhile");
        if (slot >= 0) hook_drop_slot(slot, false);
        return Status::error;
    }
    SetAudioStreamCallback(self->_raw, slot >= 0 ? hook_trampolines[slot] : nullptr);
    // The previous callback's trampoline is no longer raylib's once the call returns.
    for (int i = 0; i < hook_slot_count; ++i) {
        HookSlot& old = bridge.slots[i];
        if (i != slot && old.owner == buffer && old.kind == HookKind::stream_callback && old.callable != nullptr)
            hook_drop_slot(i, false);
    }
    return Status::ok;
}

// Processors change the stream's frames, float stereo, in place: processor(buffer, frames).
Status as_attach_processor(AudioStreamObject* self, Object processor) {
    if (!PyCallable_Check(processor.obj)) return argument_type_error("callable", processor.obj), Status::error;
    if (!as_loaded(self)) return Status::error;
    rAudioBuffer* buffer = self->_raw.buffer;
    int slot = hook_take_slot(processor.obj, buffer, HookKind::processor, 32, 2);
    if (slot < 0) return Status::error;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry || self->_raw.buffer != buffer) {
        if (entry) as_refuse(PyExc_ValueError, "the AudioStream was unloaded meanwhile");
        hook_drop_slot(slot, false);
        return Status::error;
    }
    AttachAudioStreamProcessor(self->_raw, hook_trampolines[slot]);
    return Status::ok;
}

Status as_detach_processor(AudioStreamObject* self, Object processor) {
    if (!as_loaded(self)) return Status::error;
    int slot = hook_find(processor.obj, self->_raw.buffer, HookKind::processor);
    if (slot == -2) return Status::error;
    if (slot == -1) return as_refuse(PyExc_ValueError, "the processor is not attached"), Status::error;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) return Status::error;
    if (self->_raw.buffer != nullptr) DetachAudioStreamProcessor(self->_raw, hook_trampolines[slot]);
    hook_drop_slot(slot, false);
    return Status::ok;
}

// Module functions.

// raylib sizes every later stream's two sub-buffers from this (0: its own choice).
Status as_set_buffer_size_default(int size) {
    if (size < 0 || size > max_buffer_size) {
        PyErr_Format(PyExc_ValueError, "size must be between 0 and %d frames, got %d", max_buffer_size, size);
        return Status::error;
    }
    SetAudioStreamBufferSizeDefault(size);
    return Status::ok;
}

// What the bridge measured: the time from the mixer's request to the callback's answer.
PyObject* as_callback_latencies() {
    uint32_t end = bridge.latency_next.load();
    uint32_t count = std::min<uint32_t>(end, 4096);
    Ref list = steal(PyList_New(count));
    for (uint32_t i = 0; list && i < count; ++i) {
        PyObject* value = PyLong_FromUnsignedLong(bridge.latencies_ns[(end - count + i) % 4096]);
        if (value == nullptr) return nullptr;
        PyList_SET_ITEM(list.get(), i, value);
    }
    return list.release();
}

PyObject* as_callback_stats() {
    return Py_BuildValue("{sKsKsKsKsK}", "requests", bridge.stats.requests.load(), "completed",
                         bridge.stats.completed.load(), "abandoned", bridge.stats.abandoned.load(), "failed",
                         bridge.stats.failed.load(), "skipped", bridge.stats.skipped.load());
}

void as_stop_callbacks() { hook_shutdown(); }

// Properties.

bool as_get_valid(AudioStreamObject* self) { return self->_is_owner && IsAudioStreamValid(self->_raw); }

PyObject* as_get_is_processed(AudioStreamObject* self) {
    int usable = as_usable(self);
    if (usable <= 0) return usable == 0 ? Py_NewRef(Py_False) : nullptr;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) return nullptr;
    return to_python(IsAudioStreamProcessed(self->_raw));
}

PyObject* as_get_playing(AudioStreamObject* self) {
    int usable = as_usable(self);
    if (usable <= 0) return usable == 0 ? Py_NewRef(Py_False) : nullptr;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) return nullptr;
    return to_python(IsAudioStreamPlaying(self->_raw));
}

unsigned as_get_sample_rate(AudioStreamObject* self) { return self->_raw.sampleRate; }
unsigned as_get_sample_size(AudioStreamObject* self) { return self->_raw.sampleSize; }
unsigned as_get_channels(AudioStreamObject* self) { return self->_raw.channels; }

// volume, pitch and pan: remembered, then applied to the stream (a NaN or infinity would
// reach the mix, and raylib turns a pitch into a resampling rate unchecked).
template <float AudioStreamObject::*Field>
float as_get_setting(AudioStreamObject* self) {
    return self->*Field;
}

template <float AudioStreamObject::*Field, void (*Apply)(AudioStream, float)>
Status as_set_setting(AudioStreamObject* self, FiniteFloat value) {
    int usable = as_usable(self);
    if (usable < 0) return Status::error;
    self->*Field = value.value;
    if (usable == 0) return Status::ok;
    AudioLockEntry entry(&audio_stream_table);
    if (!entry) return Status::error;
    Apply(self->_raw, value.value);
    return Status::ok;
}

void as_apply_pitch(AudioStream stream, float pitch) { SetAudioStreamPitch(stream, representable_pitch(pitch)); }

template <float AudioStreamObject::*Field, void (*Apply)(AudioStream, float)>
PyGetSetDef as_setting(const char* name, const char* doc) {
    return property<as_get_setting<Field>, as_set_setting<Field, Apply>>(name, doc);
}

// Garbage collection: a stream's callables may refer back to the stream.
int as_traverse(PyObject* obj, visitproc visit, void* arg) {
    auto* self = reinterpret_cast<AudioStreamObject*>(obj);
    if (!self->_is_owner || self->_raw.buffer == nullptr) return 0;
    for (HookSlot& slot : bridge.slots)
        if (slot.owner == self->_raw.buffer) Py_VISIT(slot.callable);
    return 0;
}

int as_clear(PyObject* obj) {
    auto* self = reinterpret_cast<AudioStreamObject*>(obj);
    if (self->_is_owner && self->_raw.buffer != nullptr) as_retire_hooks(self->_raw.buffer);
    return 0;
}

// The type object and its tables.

PyGetSetDef as_properties[] = {
    property<as_get_valid>("valid", "Whether this object owns a loaded stream (IsAudioStreamValid)."),
    property<as_get_is_processed>("is_processed", "Whether a sub-buffer is free for update(; IsAudioStreamProcessed)."),
    property<as_get_playing>("playing", "Whether the stream is playing (IsAudioStreamPlaying)."),
    property<as_get_sample_rate>("sample_rate", "Frames per second of the data the stream takes."),
    property<as_get_sample_size>("sample_size", "Bits per sample: 8 (unsigned), 16 (signed) or 32 (float)."),
    property<as_get_channels>("channels", "1 (mono) or 2 (stereo)."),
    as_setting<&AudioStreamObject::_volume, SetAudioStreamVolume>("volume", "Volume, 1.0 for full level (SetAudioStreamVolume)."),
    as_setting<&AudioStreamObject::_pitch, as_apply_pitch>("pitch", "Pitch, 1.0 for the original speed (SetAudioStreamPitch)."),
    as_setting<&AudioStreamObject::_pan, SetAudioStreamPan>("pan", "Pan from -1.0 (left) to 1.0 (right; SetAudioStreamPan)."),
    {},
};

constexpr FunctionDef as_methods[] = {
    static_method<as_load>("load", "sample_rate, sample_size, channels",
                           Doc{"A new stream; valid is False without an open device (LoadAudioStream)."}),
    method<as_unload>("unload", "", Doc{"Releases the stream now, its callback and processors with it (UnloadAudioStream)."}),
    method<as_update>("update", "data, frame_count", Doc{"Copies frames of the stream's format into a free sub-buffer (UpdateAudioStream)."}),
    method<as_call<PlayAudioStream>>("play", "", Doc{"Starts playing (PlayAudioStream)."}),
    method<as_call<PauseAudioStream>>("pause", "", Doc{"Pauses playing (PauseAudioStream)."}),
    method<as_call<ResumeAudioStream>>("resume", "", Doc{"Resumes a paused stream (ResumeAudioStream)."}),
    method<as_call<StopAudioStream>>("stop", "", Doc{"Stops playing (StopAudioStream)."}),
    method<as_set_callback>("set_callback", "callback",
                            Doc{"Has callback(buffer, frames) write the stream's frames; None removes it (SetAudioStreamCallback)."}),
    method<as_attach_processor>("attach_processor", "processor",
                                Doc{"Has processor(buffer, frames) change the stream's float stereo frames (AttachAudioStreamProcessor)."}),
    method<as_detach_processor>("detach_processor", "processor", Doc{"Removes a processor (DetachAudioStreamProcessor)."}),
};

constexpr FunctionDef as_functions[] = {
    function<as_set_buffer_size_default>("set_audio_stream_buffer_size_default", "size",
                                         "Frames per sub-buffer of streams loaded from now on (0: raylib's choice; SetAudioStreamBufferSizeDefault)."),
    function<as_callback_latencies>("_callback_latencies", ""),
    function<as_callback_stats>("_callback_stats", ""),
    function<as_stop_callbacks>("_stop_callbacks", ""),
};

// Module initialisation.

// The callback thread stops before the interpreter is finalised.
bool as_register_shutdown(PyObject* module) {
    static bool fork_handler_installed = false;
    if (!fork_handler_installed && pthread_atfork(nullptr, nullptr, hook_after_fork_in_child) != 0)
        return as_refuse(PyExc_OSError, "cannot install the audio callbacks' fork handler");
    fork_handler_installed = true;
    Ref atexit = steal(PyImport_ImportModule("atexit"));
    Ref stop = atexit ? steal(PyObject_GetAttrString(module, "_stop_callbacks")) : Ref();
    Ref done = stop ? steal(PyObject_CallMethod(atexit.get(), "register", "O", stop.get())) : Ref();
    return static_cast<bool>(done);
}

bool as_exec(PyObject* module) {
    audio_stream_table.cfrom_struct = as_cfrom_struct;
    audio_stream_table.new_ = as_new;
    audio_stream_table.c_unload = as_c_unload;
    audio_stream_table.enter_audio_lock = as_enter_audio_lock;
    audio_stream_table.leave_audio_lock = as_leave_audio_lock;
    audio_stream_table.attach_mixed_processor = as_attach_mixed_processor;
    audio_stream_table.detach_mixed_processor = as_detach_mixed_processor;
    AudioStreamObject::table = &audio_stream_table;
    define_type<AudioStreamObject, as_c_unload>(audio_stream_type, "pelkin.audio_stream.audio_stream.AudioStream",
                                                Py_TPFLAGS_BASETYPE);
    audio_stream_type.tp_traverse = as_traverse;
    audio_stream_type.tp_clear = as_clear;
    audio_stream_type.tp_getset = as_properties;
    audio_stream_type.tp_new = tp_new_empty_only<AudioStreamObject, audio_stream_refused>;
    audio_stream_type.tp_doc = "AudioStream()\n--\n\nA raw audio stream fed by update() or by a Python callback, with Python processors.";
    return ready_and_bind_type(audio_stream_type, "AudioStream", &audio_stream_table) &&
           install_pickle_refusal(audio_stream_type, "AudioStream",
                                  "self._raw cannot be converted to a Python object for pickling") &&
           install_methods(audio_stream_type, "AudioStream", as_methods) && install_module_functions(as_functions) &&
           import_audio_device() && as_register_shutdown(module);
}

const Builtin as_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef as_module = {
    .short_name = "audio_stream",
    .full_name = "pelkin.audio_stream.audio_stream",
    .type_name = "pelkin.audio_stream.audio_stream.AudioStream",
    .source_file = __FILE__,
    .builtins = as_builtins,
    .exec = as_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_audio_stream() { return pelkin::module_init(pelkin::as_module); }
