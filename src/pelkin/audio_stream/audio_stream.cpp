// AudioStream: a raylib audio stream record. An object made by the table's `new` owns its
// stream and releases it. One made by `cfrom_struct` without is_owner (what Sound and
// Music hand out) only describes its owner's stream: the owner may release the buffer at
// any time without telling it, so such an object never reads, plays or releases the buffer,
// and its properties read only the numbers copied into its record.
#include "audio_stream/audio_stream.hpp"

namespace pelkin {
namespace {

PyTypeObject audio_stream_type{};
AudioStreamTable audio_stream_table{};

[[gnu::cold]] PyObject* as_bad_format(const char* what, int value) {
    PyErr_Format(PyExc_ValueError, "unsupported %s: %d", what, value);
    return nullptr;
}

// The starting values of a new raylib buffer.
void as_set_defaults(AudioStreamObject* self) {
    self->_volume = 1.0f;
    self->_pitch = 1.0f;
    self->_pan = 0.0f;
}

PyObject* as_cfrom_struct(AudioStream record, const OptArgs<int>* optional) {
    int is_owner = optional_arg<0>(optional, 0);
    AudioStreamObject* self = make<AudioStreamObject>();
    if (self == nullptr) {
        if (is_owner && record.buffer != nullptr) release_audio<AudioStream, UnloadAudioStream>(record.buffer, record);
        return nullptr;
    }
    self->_raw = record;
    self->_is_owner = is_owner;
    as_set_defaults(self);
    return reinterpret_cast<PyObject*>(self);
}

// raylib sizes the stream's buffers from these numbers unchecked.
PyObject* as_new(int sample_rate, int sample_size, int channels) {
    if (sample_rate <= 0) return as_bad_format("sample rate", sample_rate);
    if (sample_size != 8 && sample_size != 16 && sample_size != 32) return as_bad_format("sample size", sample_size);
    if (channels != 1 && channels != 2) return as_bad_format("channel count", channels);
    if (!audio_device->may_load()) return nullptr;
    AudioStream record = LoadAudioStream(static_cast<unsigned>(sample_rate), static_cast<unsigned>(sample_size),
                                         static_cast<unsigned>(channels));
    audio_device->adopt(record.buffer);
    OptArgs<int> owner{1, 1};
    return as_cfrom_struct(record, &owner);
}

void as_c_unload(AudioStreamObject* self) {
    if (!self->_is_owner || self->_raw.buffer == nullptr) return;
    release_audio<AudioStream, UnloadAudioStream>(self->_raw.buffer, self->_raw);
    self->_raw.buffer = nullptr;
}

unsigned as_get_sample_rate(AudioStreamObject* self) { return self->_raw.sampleRate; }
unsigned as_get_sample_size(AudioStreamObject* self) { return self->_raw.sampleSize; }
unsigned as_get_channels(AudioStreamObject* self) { return self->_raw.channels; }

PyGetSetDef as_properties[] = {
    property<as_get_sample_rate>("sample_rate"),
    property<as_get_sample_size>("sample_size"),
    property<as_get_channels>("channels"),
    {},
};

bool as_exec(PyObject*) {
    audio_stream_table.cfrom_struct = as_cfrom_struct;
    audio_stream_table.new_ = as_new;
    audio_stream_table.c_unload = as_c_unload;
    AudioStreamObject::table = &audio_stream_table;
    define_type<AudioStreamObject, as_c_unload>(audio_stream_type, "pelkin.audio_stream.audio_stream.AudioStream",
                                                Py_TPFLAGS_BASETYPE);
    audio_stream_type.tp_getset = as_properties;
    audio_stream_type.tp_doc = "AudioStream()\n--\n\n"
                              "A raw audio stream (raylib's AudioStream); the sound or music that owns it hands it out.";
    return import_audio_device() && ready_and_bind_type(audio_stream_type, "AudioStream", &audio_stream_table) &&
           install_pickle_refusal(audio_stream_type, "AudioStream",
                                  "self._raw cannot be converted to a Python object for pickling");
}

const ModuleDef as_module = {
    .short_name = "audio_stream",
    .full_name = "pelkin.audio_stream.audio_stream",
    .type_name = "pelkin.audio_stream.audio_stream.AudioStream",
    .source_file = __FILE__,
    .builtins = {},
    .exec = as_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_audio_stream() { return pelkin::module_init(pelkin::as_module); }
