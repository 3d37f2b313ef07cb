// Sound: a sound effect whose samples raylib holds in memory, or an alias that plays the
// samples of another sound through a playback buffer of its own. Owns its raylib sound
// (an alias: its playback buffer, and a share of the samples) and an AudioStream object
// that describes the stream without owning it.
#include "audio_stream/audio_stream.hpp"
#include "wave/wave.hpp"
#include <new>
#include <unordered_map>

namespace pelkin {
namespace {

struct SoundObject;

struct SoundTable {
    // is_alias (default 0): the record came from LoadSoundAlias.
    PyObject* (*new_)(Sound record, const OptArgs<int>* optional);
    void (*c_unload)(SoundObject* self);
};

struct SoundObject {
    PyObject_HEAD
    const SoundTable* vtab;
    Sound _raw;
    int _is_alias;
    float _volume;
    float _pitch;
    float _pan;
    PyObject* _stream;

    static inline PyTypeObject* type = nullptr;
    static inline const SoundTable* table = nullptr;
    static constexpr auto object_fields() { return std::array{&SoundObject::_stream}; }
};

static_assert(sizeof(SoundObject) == 88);

PyTypeObject sound_type{};
SoundTable sound_table{};

// Samples shared by a sound and its aliases. raylib frees them with whichever holder goes
// through UnloadSound, and an alias made by LoadSoundAlias keeps no link to its source. So
// every holder's playback buffer maps to the count of holders left, and only the holder
// released last frees the samples; the others release just their own playback buffer
// (UnloadSoundAlias, which leaves raylib's small resampling cache of that buffer behind).
struct SampleShare {
    int holders;
};
std::unordered_map<const rAudioBuffer*, SampleShare*> snd_shares;

// Both entries are in place before the count changes, so running out of memory (false)
// leaves the shares as they were.
bool snd_share_samples(const Sound& source, const Sound& alias) noexcept {
    auto found = snd_shares.find(source.stream.buffer);
    bool had_entry = found != snd_shares.end();
    SampleShare* share = had_entry ? found->second : new (std::nothrow) SampleShare{0};
    if (share == nullptr) return false;
    try {
        snd_shares.emplace(alias.stream.buffer, share);
        if (!had_entry) snd_shares.emplace(source.stream.buffer, share);
    } catch (const std::bad_alloc&) {
        snd_shares.erase(alias.stream.buffer);
        if (!had_entry) delete share;
        return false;
    }
    share->holders += had_entry ? 1 : 2;
    return true;
}

void snd_release(Sound record, bool is_alias) {
    bool frees_samples = !is_alias;
    if (auto found = snd_shares.find(record.stream.buffer); found != snd_shares.end()) {
        SampleShare* share = found->second;
        snd_shares.erase(found);
        frees_samples = --share->holders == 0;
        if (frees_samples) delete share;
    }
    if (frees_samples)
        release_audio<Sound, UnloadSound>(record.stream.buffer, record);
    else
        release_audio<Sound, UnloadSoundAlias>(record.stream.buffer, record);
}

const void* snd_key(SoundObject* self) { return self->_raw.stream.buffer; }

// LoadSound converts the whole file to the device's format at once, so a file that claims a
// tiny sample rate asks for gigabytes (a 22 KB WAV at 1 Hz: 4 GB). The file is decoded first,
// which its own size bounds, and its conversion is refused past max_sound_frames.
constexpr unsigned long long max_sound_frames = 1ull << 27;  // 46 minutes at 48 kHz: 1 GiB
constexpr unsigned long long device_rate = 48000;            // raylib's device format

Sound snd_load_file(const char* file_name) {
    Wave wave = LoadWave(file_name);
    Sound sound{};
    if (wave.data != nullptr && wave.sampleRate > 0 &&
        wave.frameCount * device_rate / wave.sampleRate <= max_sound_frames)
        sound = LoadSoundFromWave(wave);
    UnloadWave(wave);
    return sound;
}

// The same bound for a Wave made in memory; a closed device has no format to convert to.
PyObject* snd_new(Sound record, const OptArgs<int>* optional);

PyObject* snd_load_from_wave(Inst<WaveObject> wave) {
    const Wave& raw = wave.obj->_raw;
    if (!audio_device->may_load() || !warn_without_device("Sound.load_from_wave()")) return nullptr;
    Sound sound{};
    if (IsWaveValid(raw) && IsAudioDeviceReady() &&
        raw.frameCount * device_rate / raw.sampleRate <= max_sound_frames) {
        AudioLockEntry entry(AudioStreamObject::table);
        if (!entry) return nullptr;
        sound = LoadSoundFromWave(raw);
        audio_device->adopt(sound.stream.buffer);
    }
    return snd_new(sound, nullptr);
}

// UpdateSound copies frames of the sound's own format.
long long snd_frame_bytes(const Sound& sound) {
    return static_cast<long long>(sound.stream.channels) * (sound.stream.sampleSize / 8);
}

[[gnu::cold]] PyObject* snd_value_error(const char* message) {
    PyErr_SetString(PyExc_ValueError, message);
    return nullptr;
}

[[gnu::cold]] PyObject* snd_no_file_name() {
    PyErr_SetString(PyExc_AttributeError, "'NoneType' object has no attribute 'encode'");
    return nullptr;
}

PyObject* snd_new(Sound record, const OptArgs<int>* optional) {
    int is_alias = optional_arg<0>(optional, 0);
    SoundObject* self = make<SoundObject>();
    if (self == nullptr) {
        if (record.stream.buffer != nullptr) snd_release(record, is_alias != 0);
        return nullptr;
    }
    Ref owner = steal(reinterpret_cast<PyObject*>(self));
    self->_is_alias = is_alias;
    self->_pan = 0.5f;
    self->_raw = record;
    self->_volume = 1.0f;
    self->_pitch = 1.0f;
    // On failure the half-built sound's destruction releases the record.
    PyObject* stream = AudioStreamObject::table->cfrom_struct(record.stream, nullptr);
    if (stream == nullptr) return nullptr;
    replace_field(self->_stream, stream);
    return owner.release();
}

void snd_c_unload(SoundObject* self) {
    if (self->_raw.stream.buffer == nullptr) return;
    snd_release(self->_raw, self->_is_alias != 0);
    self->_raw.stream.buffer = nullptr;
}

void snd_unload(SoundObject* self) { snd_c_unload(self); }

PyObject* snd_load(ExactName file_name) {
    if (file_name.obj == Py_None) return snd_no_file_name();
    if (!audio_device->may_load()) return nullptr;
    std::optional<Sound> record = load_file(file_name.obj, snd_load_file);
    if (!record) return nullptr;
    audio_device->adopt(record->stream.buffer);
    return snd_new(*record, nullptr);
}

// LoadSoundAlias reads the source's buffer unchecked, so only a loaded source gets there.
PyObject* snd_load_alias(Inst<SoundObject> source) {
    const Sound& raw = source.obj->_raw;
    if (!IsSoundValid(raw)) return snd_value_error("cannot make an alias of a sound that is not loaded");
    if (!audio_device->may_use(raw.stream.buffer) || !audio_device->may_load()) return nullptr;
    Sound alias = LoadSoundAlias(raw);
    audio_device->adopt(alias.stream.buffer);
    if (alias.stream.buffer != nullptr && !snd_share_samples(raw, alias)) {
        UnloadSoundAlias(alias);
        return PyErr_NoMemory();
    }
    OptArgs<int> is_alias{1, 1};
    return snd_new(alias, &is_alias);
}

// UpdateSound copies frame_count frames into the sound's sample memory without bounds, so
// the count is checked against both that memory and the data given.
PyObject* snd_update(SoundObject* self, Object data, int frame_count) {
    BufferView view;
    int got = PyObject_GetBuffer(data.obj, view.get(), PyBUF_SIMPLE);
    if (got == -1) return nullptr;
    if (got != 0) {
        PyErr_SetString(PyExc_TypeError, "Object does not support the Python buffer protocol");
        return nullptr;
    }
    const Sound& raw = self->_raw;
    if (raw.stream.buffer == nullptr) return snd_value_error("cannot update a sound that is not loaded");
    if (!audio_device->may_use(raw.stream.buffer)) return nullptr;
    if (frame_count < 0) {
        PyErr_Format(PyExc_ValueError, "frame_count must not be negative, got %d", frame_count);
        return nullptr;
    }
    if (static_cast<unsigned>(frame_count) > raw.frameCount) {
        PyErr_Format(PyExc_ValueError, "frame_count %d exceeds the sound's %u frames", frame_count, raw.frameCount);
        return nullptr;
    }
    long long needed = frame_count * snd_frame_bytes(raw);
    if (view.size() < needed) {
        PyErr_Format(PyExc_ValueError, "data holds %zd bytes, %d frames need %lld", view.size(), frame_count,
                     needed);
        return nullptr;
    }
    AudioLockEntry entry(AudioStreamObject::table);
    if (!entry) return nullptr;
    UpdateSound(self->_raw, view.data(), frame_count);
    Py_RETURN_NONE;
}

template <void (*Call)(Sound)>
Status snd_call(SoundObject* self) {
    if (!audio_device->may_use(snd_key(self))) return Status::error;
    AudioLockEntry entry(AudioStreamObject::table);
    if (!entry) return Status::error;
    Call(self->_raw);
    return Status::ok;
}

void snd_set_pitch(Sound sound, float pitch) { SetSoundPitch(sound, representable_pitch(pitch)); }

bool snd_get_valid(SoundObject* self) { return IsSoundValid(self->_raw); }
bool snd_get_is_alias(SoundObject* self) { return self->_is_alias != 0; }
unsigned snd_get_frame_count(SoundObject* self) { return self->_raw.frameCount; }
PyObject* snd_get_stream(SoundObject* self) { return Py_NewRef(self->_stream); }
PyObject* snd_get_playing(SoundObject* self) {
    if (!audio_device->may_use(snd_key(self))) return nullptr;
    AudioLockEntry entry(AudioStreamObject::table);
    if (!entry) return nullptr;
    return to_python(IsSoundPlaying(self->_raw));
}

PyGetSetDef snd_properties[] = {
    property<snd_get_valid>("valid"),
    property<snd_get_is_alias>("is_alias"),
    property<snd_get_frame_count>("frame_count"),
    property<snd_get_stream>("stream"),
    property<snd_get_playing>("playing"),
    remembered_audio<&SoundObject::_volume, &SoundObject::_raw, SetSoundVolume, snd_key>("volume"),
    remembered_audio<&SoundObject::_pitch, &SoundObject::_raw, snd_set_pitch, snd_key>("pitch"),
    remembered_audio<&SoundObject::_pan, &SoundObject::_raw, SetSoundPan, snd_key>("pan"),
    {},
};

constexpr FunctionDef snd_methods[] = {
    method<snd_unload>("unload"),
    static_method<snd_load>("load", "file_name", "Sound"),
    static_method<snd_load_alias>("load_alias", "source", "Sound"),
    static_method<snd_load_from_wave>("load_from_wave", "wave", "Sound"),
    method<snd_update>("update", "data, frame_count"),
    method<snd_call<PlaySound>>("play"),
    method<snd_call<StopSound>>("stop"),
    method<snd_call<PauseSound>>("pause"),
    method<snd_call<ResumeSound>>("resume"),
};

bool snd_exec(PyObject*) {
    sound_table.new_ = snd_new;
    sound_table.c_unload = snd_c_unload;
    SoundObject::table = &sound_table;
    define_type<SoundObject, snd_c_unload>(sound_type, "pelkin.sound.sound.Sound", Py_TPFLAGS_BASETYPE);
    sound_type.tp_getset = snd_properties;
    if (!ready_and_bind_type(sound_type, "Sound", &sound_table, "Sound()\n--\n\n") ||
        !install_pickle_refusal(sound_type, "Sound", "self._raw cannot be converted to a Python object for pickling"))
        return false;
    if (!import_sibling<AudioStreamObject>("pelkin.audio_stream.audio_stream", "AudioStream") ||
        !import_sibling<WaveObject, false>("pelkin.wave.wave", "Wave") || !import_audio_device())
        return false;
    return install_methods(sound_type, "Sound", snd_methods);
}

const Builtin snd_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef snd_module = {
    .short_name = "sound",
    .full_name = "pelkin.sound.sound",
    .type_name = "pelkin.sound.sound.Sound",
    .source_file = __FILE__,
    .builtins = snd_builtins,
    .exec = snd_exec,
    .publish_stubs = false,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_sound() { return pelkin::module_init(pelkin::snd_module); }
