// Audio: a stateless handle on raylib's one audio output device. Every Audio object
// addresses the same device; nothing is cached. The module also keeps, once for every
// audio module, what audio resources need of the device (audio/device.hpp): the releases
// waiting for a closed device, and which process each resource and the device belong to.
#include "_frame/frame.hpp"
#include <raylib.h>
#include "audio/device.hpp"
#include "audio_stream/audio_stream.hpp"
#include <array>
#include <cmath>
#include <cstring>
#include <pthread.h>
#include <unordered_map>
#include <vector>

namespace pelkin {
namespace {

struct AudioObject {
    PyObject_HEAD

    static inline PyTypeObject* type = nullptr;
};

PyTypeObject audio_type{};

// ---- The device's ledger

// raylib's release functions take the device's lock. Before the first open that lock is
// the zero-initialised one and works; CloseAudioDevice destroys it, so from then until the
// next open releases wait here (the buffer stays in raylib's list, which the mixer of a
// reopened device walks, so nothing freed is ever in it).
struct PendingRelease {
    AudioDevice::Release how;
    alignas(std::max_align_t) std::array<unsigned char, AudioDevice::max_record> record;
};
std::vector<PendingRelease> pending;
bool ever_opened = false;

// fork() copies raylib's device state but not the mixer thread, which may hold the lock
// for ever in the child, nor the sound server connection, which the parent keeps using.
// A child therefore leaves the inherited device alone (`foreign` until it opens its own)
// and every resource made before the fork: each resource is noted with the generation of
// the process that made it, and a fork starts a new generation.
unsigned generation = 0;
bool foreign = false;
std::unordered_map<const void*, unsigned> made_in;

void aud_after_fork_in_child() {
    ++generation;
    foreign = foreign || IsAudioDeviceReady();
    // The parent's pending releases are the parent's to run.
    pending.clear();
}

[[gnu::cold]] bool aud_refuse(const char* message) {
    PyErr_SetString(PyExc_RuntimeError, message);
    return false;
}

bool aud_may_load() {
    if (foreign) return aud_refuse("the audio device belongs to the parent process; call audio.init() here first");
    return true;
}

bool aud_may_use(const void* key) {
    if (generation == 0) [[likely]] return true;
    if (key != nullptr) {
        auto found = made_in.find(key);
        if (found != made_in.end() && found->second != generation)
            return aud_refuse("this audio resource was made by the parent process");
    }
    if (foreign) return aud_refuse("the audio device belongs to the parent process");
    return true;
}

void aud_adopt(const void* key) {
    if (key == nullptr) return;
    // Without a note the resource counts as this process's own: only a forked child asks.
    try {
        made_in[key] = generation;
    } catch (...) {
    }
}

void aud_flush() {
    if (pending.empty()) return;
    std::vector<PendingRelease> due;
    due.swap(pending);
    for (const PendingRelease& p : due) p.how(p.record.data());
}

void aud_release(const void* key, AudioDevice::Release how, const void* record, std::size_t size) {
    if (key != nullptr) {
        auto found = made_in.find(key);
        if (found != made_in.end()) {
            bool inherited = found->second != generation;
            made_in.erase(found);
            if (inherited) return;
        }
    }
    if (foreign) return;
    if (IsAudioDeviceReady() || !ever_opened) {
        aud_flush();
        how(record);
        return;
    }
    PendingRelease entry{how, {}};
    std::memcpy(entry.record.data(), record, size);
    try {
        pending.push_back(entry);
    } catch (...) {
        // Out of memory: the resource stays allocated rather than released under a lock
        // that no longer exists.
    }
}

const AudioDevice aud_device = {
    .may_load = aud_may_load,
    .may_use = aud_may_use,
    .adopt = aud_adopt,
    .release = aud_release,
};

// ---- The Audio type

bool aud_is_ours() { return IsAudioDeviceReady() && !foreign; }

// raylib crashes when the device is opened a second time, so an open device is kept. A
// forked child opens its own over the inherited state: raylib initialises every part of it
// afresh (the parent's threads and connection are not in the child to be stopped).
void aud_init(AudioObject*) {
    if (aud_is_ours()) return;
    InitAudioDevice();
    if (!IsAudioDeviceReady()) return;
    ever_opened = true;
    foreign = false;
    aud_flush();
}

// Python callbacks of the mixer run on the bridge that the audio_stream module keeps; the
// device's mixed processors go there too (imported on first use).
const AudioStreamTable* aud_streams() {
    if (AudioStreamObject::table == nullptr &&
        !import_sibling<AudioStreamObject>("pelkin.audio_stream.audio_stream", "AudioStream"))
        return nullptr;
    return AudioStreamObject::table;
}

// Closing waits for the mixer to finish, which may be waiting for a Python callback: with
// callbacks possible (the stream module loaded), the close is made inside an entry.
Status aud_close(AudioObject*) {
    if (foreign) return Status::ok;
    Ref name = steal(PyUnicode_FromString("pelkin.audio_stream.audio_stream"));
    Ref loaded = name ? steal(PyImport_GetModule(name.get())) : Ref();
    if (!loaded) {
        if (PyErr_Occurred()) return Status::error;
        CloseAudioDevice();
        return Status::ok;
    }
    const AudioStreamTable* streams = aud_streams();
    if (streams == nullptr) return Status::error;
    AudioLockEntry entry(streams);
    if (!entry) return Status::error;
    CloseAudioDevice();
    return Status::ok;
}

Status aud_attach_mixed_processor(AudioObject*, Object processor) {
    if (!aud_may_use(nullptr)) return Status::error;
    const AudioStreamTable* streams = aud_streams();
    return streams ? streams->attach_mixed_processor(processor.obj) : Status::error;
}

Status aud_detach_mixed_processor(AudioObject*, Object processor) {
    const AudioStreamTable* streams = aud_streams();
    return streams ? streams->detach_mixed_processor(processor.obj) : Status::error;
}

bool aud_get_ready(AudioObject*) { return aud_is_ours(); }

PyObject* aud_get_master_volume(AudioObject*) {
    if (!aud_may_use(nullptr)) return nullptr;
    return to_python(GetMasterVolume());
}

// A NaN or infinite master volume turns every sample of the mix into NaN or infinity.
Status aud_set_master_volume(AudioObject*, FiniteFloat value) {
    if (!aud_may_use(nullptr)) return Status::error;
    SetMasterVolume(value.value);
    return Status::ok;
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
    if (!ready_and_bind_type(audio_type, "Audio", nullptr, "Audio()\n--\n\n") || !install_pickle_form(aud_pickle) ||
        !install_methods(audio_type, "Audio", aud_methods))
        return false;
    Ref audio = steal(PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&audio_type)));
    if (!audio || !bind("audio", audio.get()) || !install_unpickle_function()) return false;
    Ref device = steal(PyCapsule_New(const_cast<AudioDevice*>(&aud_device), audio_device_capsule, nullptr));
    if (!device || !bind("_device", device.get())) return false;
    static bool fork_handler_installed = false;
    if (!fork_handler_installed && pthread_atfork(nullptr, nullptr, aud_after_fork_in_child) != 0) {
        PyErr_SetString(PyExc_OSError, "cannot install the audio device's fork handler");
        return false;
    }
    fork_handler_installed = true;
    return true;
}

const ModuleDef aud_module = {
    .short_name = "audio",
    .full_name = "pelkin.audio.audio",
    .type_name = "pelkin.audio.audio.Audio",
    .source_file = __FILE__,
    .builtins = {},
    .exec = aud_exec,
    .publish_stubs = false,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_audio() { return pelkin::module_init(pelkin::aud_module); }
