// Audio: a stateless handle on raylib's one audio output device. Every Audio object
// addresses the same device; nothing is cached.
#include "_frame/frame.hpp"
#include "audio_stream/audio_stream.hpp"
#include <raylib.h>

namespace pelkin {
namespace {

struct AudioObject {
    PyObject_HEAD

    static inline PyTypeObject* type = nullptr;
};

PyTypeObject audio_type{};

// raylib crashes when the device is opened a second time, so an open device is kept.
void aud_init(AudioObject*) {
    if (!IsAudioDeviceReady()) InitAudioDevice();
}

void aud_close(AudioObject*) { CloseAudioDevice(); }

bool aud_get_ready(AudioObject*) { return IsAudioDeviceReady(); }
float aud_get_master_volume(AudioObject*) { return GetMasterVolume(); }
void aud_set_master_volume(AudioObject*, float value) { SetMasterVolume(value); }

// Mixed processors run on the bridge that the audio_stream module keeps for every Python
// callback of the mixer; it is imported on first use.
const AudioStreamTable* aud_streams() {
    if (AudioStreamObject::table == nullptr &&
        !import_sibling<AudioStreamObject>("pelkin.audio_stream.audio_stream", "AudioStream"))
        return nullptr;
    return AudioStreamObject::table;
}

Status aud_attach_mixed_processor(AudioObject*, Object processor) {
    const AudioStreamTable* streams = aud_streams();
    return streams ? streams->attach_mixed_processor(processor.obj) : Status::error;
}

Status aud_detach_mixed_processor(AudioObject*, Object processor) {
    const AudioStreamTable* streams = aud_streams();
    return streams ? streams->detach_mixed_processor(processor.obj) : Status::error;
}

PyGetSetDef aud_properties[] = {
    property<aud_get_ready>("ready"),
    property<aud_get_master_volume, aud_set_master_volume>("master_volume"),
    {},
};

constexpr FunctionDef aud_methods[] = {
    method<aud_init>("init", "", "None"),
    method<aud_close>("close", "", "None"),
    method<aud_attach_mixed_processor>("attach_mixed_processor", "processor", "None"),
    method<aud_detach_mixed_processor>("detach_mixed_processor", "processor", "None"),
};

// No fields: the state is the empty tuple, plus the instance dictionary of subclasses.
PyObject* aud_get_fields(PyObject*) { return PyTuple_New(0); }
bool aud_has_object_fields(PyObject*) { return false; }

const PickleForm aud_pickle = {
    .type = &audio_type,
    .class_name = "Audio",
    .field_names = "",
    .nfields = 0,
    .get_fields = aud_get_fields,
    .has_object_fields = aud_has_object_fields,
    .set_fields = nullptr,
};

bool aud_exec(PyObject*) {
    define_type<AudioObject>(audio_type, "pelkin.audio.audio.Audio", Py_TPFLAGS_BASETYPE);
    audio_type.tp_getset = aud_properties;
    if (!ready_and_bind_type(audio_type, "Audio", nullptr) || !install_pickle_form(aud_pickle) ||
        !install_methods(audio_type, "Audio", aud_methods))
        return false;
    Ref audio = steal(PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&audio_type)));
    return audio && bind("audio", audio.get()) && install_unpickle_function();
}

const ModuleDef aud_module = {
    .short_name = "audio",
    .full_name = "pelkin.audio.audio",
    .type_name = "pelkin.audio.audio.Audio",
    .source_file = __FILE__,
    .builtins = {},
    .exec = aud_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_audio() { return pelkin::module_init(pelkin::aud_module); }
