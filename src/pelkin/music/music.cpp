// Music: a piece of music that raylib decodes from its file while it plays, fed by
// update(). Owns its raylib music stream (decoder and playback buffer) and holds an
// AudioStream object, replaceable from Python, that describes the stream.
#include "audio_stream/audio_stream.hpp"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace pelkin {
namespace {

struct MusicObject;

struct MusicTable {
    PyObject* (*new_)(Music record);
    PyObject* (*c_load)(PyObject* filename);
    void (*c_unload)(MusicObject* self);
    void (*play)(MusicObject* self, int skip_dispatch);
    void (*stop)(MusicObject* self, int skip_dispatch);
    void (*pause)(MusicObject* self, int skip_dispatch);
    void (*resume)(MusicObject* self, int skip_dispatch);
    void (*update)(MusicObject* self, int skip_dispatch);
    void (*seek)(MusicObject* self, float position, int skip_dispatch);
};

struct MusicObject {
    PyObject_HEAD
    const MusicTable* vtab;
    Music raw;
    PyObject* stream;
    float _volume;
    float _pitch;
    float _pan;

    static inline PyTypeObject* type = nullptr;
    static inline const MusicTable* table = nullptr;
    static constexpr auto object_fields() { return std::array{&MusicObject::stream}; }
};

static_assert(sizeof(MusicObject) == 104);

PyTypeObject music_type{};
MusicTable music_table{};
PyObject* round_builtin = nullptr;
PyObject* mus_str_valid = nullptr;
PyObject* mus_str_length = nullptr;

// Music loaded from memory: raylib's decoders keep reading the file's bytes while the music
// plays, so each such music owns a copy of them, found by its decoder and freed after it.
std::unordered_map<const void*, void*> mus_files_in_memory;

// raylib's UnloadMusicStream closes a WAV decoder but never frees the decoder's own
// allocation (for the other formats the close frees it). 1 is raylib's MUSIC_AUDIO_WAV.
void mus_unload_stream(Music music) {
    void* file = nullptr;
    if (auto found = mus_files_in_memory.find(music.ctxData); found != mus_files_in_memory.end()) {
        file = found->second;
        mus_files_in_memory.erase(found);
    }
    UnloadMusicStream(music);
    if (music.ctxType == 1 && music.ctxData != nullptr) MemFree(music.ctxData);
    MemFree(file);
}

void mus_release(const Music& music) { release_audio<Music, mus_unload_stream>(music.ctxData, music); }

const void* mus_key(MusicObject* self) { return self->raw.ctxData; }

// SeekMusicStream writes through the playback buffer pointer unchecked: an empty music, and
// one loaded while the device was closed (valid, but without a buffer), is not positioned.
bool mus_can_seek(const Music& music) { return IsMusicValid(music) && music.stream.buffer != nullptr; }

// Music loaded while the device was not open has its decoder but no playback buffer
// (raylib sizes the buffer's converter for the device's rate, then 0). The buffer that
// LoadMusicStream would have made is made once the device is open, with the settings
// recorded meanwhile, so the music plays like any other.
void mus_attach_buffer(MusicObject* self) {
    Music& raw = self->raw;
    if (raw.stream.buffer != nullptr || !IsMusicValid(raw) || !IsAudioDeviceReady()) return;
    AudioStream stream = LoadAudioStream(raw.stream.sampleRate, raw.stream.sampleSize, raw.stream.channels);
    if (stream.buffer == nullptr) return;
    raw.stream = stream;
    SetMusicVolume(raw, self->_volume);
    SetMusicPitch(raw, representable_pitch(self->_pitch));
    SetMusicPan(raw, self->_pan);
}

// The checks of every call that reaches the stream.
bool mus_ready_to_use(MusicObject* self) {
    if (!audio_device->may_use(mus_key(self))) return false;
    mus_attach_buffer(self);
    return true;
}

// A record that raylib reports invalid can still hold a decoder and a playback buffer (a
// file with no frames): UpdateMusicStream then loops forever and GetMusicTimePlayed divides
// by zero. Such a record is released at once and kept as the empty record.
Music mus_keep_playable(Music record) {
    if (IsMusicValid(record) || (record.ctxData == nullptr && record.stream.buffer == nullptr)) return record;
    mus_release(record);
    return Music{};
}

[[gnu::cold]] PyObject* mus_no_file_name() {
    PyErr_SetString(PyExc_AttributeError, "'NoneType' object has no attribute 'encode'");
    return nullptr;
}

PyObject* mus_new(Music record) {
    record = mus_keep_playable(record);
    Ref obj = steal(PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&music_type)));
    if (!obj) {
        if (IsMusicValid(record)) mus_release(record);
        return nullptr;
    }
    auto* self = reinterpret_cast<MusicObject*>(obj.get());
    self->raw = record;
    // On failure the half-built music's destruction releases the record.
    PyObject* stream = AudioStreamObject::table->cfrom_struct(self->raw.stream, nullptr);
    if (stream == nullptr) return nullptr;
    replace_field(self->stream, stream);
    self->_pan = 0.0f;
    self->_volume = 1.0f;
    self->_pitch = 1.0f;
    return obj.release();
}

PyObject* mus_c_load(PyObject* filename) {
    if (filename == Py_None) return mus_no_file_name();
    if (!audio_device->may_load()) return nullptr;
    std::optional<Music> record = load_file(filename, LoadMusicStream);
    if (!record) return nullptr;
    audio_device->adopt(record->ctxData);
    return mus_new(*record);
}

PyObject* mus_load_from_memory(Str file_type, Object data) {
    MemoryFile given;
    if (!read_memory_file(file_type.obj, data.obj, given)) return nullptr;
    if (!audio_device->may_load() || !warn_without_device("Music.load_from_memory()")) return nullptr;
    void* file = MemAlloc(static_cast<unsigned>(given.size() > 0 ? given.size() : 1));
    if (file == nullptr) return PyErr_NoMemory();
    memcpy(file, given.bytes(), given.view.size());
    Music record = LoadMusicStreamFromMemory(given.type, static_cast<unsigned char*>(file), given.size());
    if (record.ctxData == nullptr) {
        MemFree(file);
    } else {
        try {
            mus_files_in_memory.emplace(record.ctxData, file);
        } catch (...) {
            mus_unload_stream(record);
            MemFree(file);
            return PyErr_NoMemory();
        }
    }
    audio_device->adopt(record.ctxData);
    return mus_new(record);
}

void mus_c_unload(MusicObject* self) {
    if (!IsMusicValid(self->raw)) return;
    mus_release(self->raw);
    self->raw = Music{};
}

// The Python-visible methods: the own behaviour of the dispatching slots.
template <void (*Call)(Music)>
Status mus_call(MusicObject* self) {
    if (!mus_ready_to_use(self)) return Status::error;
    AudioLockEntry entry(AudioStreamObject::table);
    if (!entry) return Status::error;
    Call(self->raw);
    return Status::ok;
}

// SeekMusicStream turns position * sample rate into a 32-bit unsigned frame unchecked: a
// negative position seeks to the start, and one beyond that counter is refused.
Status mus_seek(MusicObject* self, float position) {
    if (!std::isfinite(position)) return not_finite_error(position), Status::error;
    if (!mus_ready_to_use(self)) return Status::error;
    if (!mus_can_seek(self->raw)) return Status::ok;
    position = std::max(position, 0.0f);
    if (static_cast<double>(position) * self->raw.stream.sampleRate >= 4294967040.0) {
        PyErr_SetString(PyExc_ValueError, "position is beyond the frames the stream can count");
        return Status::error;
    }
    SeekMusicStream(self->raw, position);
    return Status::ok;
}

void mus_set_pitch(Music music, float pitch) { SetMusicPitch(music, representable_pitch(pitch)); }

void mus_unload(MusicObject* self) { mus_c_unload(self); }
PyObject* mus_load(ExactName filename) { return mus_c_load(filename.obj); }

// Slots that a Python subclass may override; an override's result is discarded and its
// error left set for the native caller.
constexpr char mus_name_play[] = "play";
constexpr char mus_name_stop[] = "stop";
constexpr char mus_name_pause[] = "pause";
constexpr char mus_name_resume[] = "resume";
constexpr char mus_name_update[] = "update";

template <void (*Call)(Music), const char* Name>
void mus_dispatch(MusicObject* self, int skip_dispatch) {
    Ref found;
    switch (find_override(reinterpret_cast<PyObject*>(self), skip_dispatch, Name, entry_point<mus_call<Call>>, found)) {
    case Override::none:
        (void)mus_call<Call>(self);
        return;
    case Override::found: {
        Ref ignored = steal(PyObject_CallNoArgs(found.get()));
        return;
    }
    case Override::error:
        return;
    }
}

void mus_dispatch_seek(MusicObject* self, float position, int skip_dispatch) {
    Ref found;
    switch (find_override(reinterpret_cast<PyObject*>(self), skip_dispatch, "seek", entry_point<mus_seek>, found)) {
    case Override::none:
        (void)mus_seek(self, position);
        return;
    case Override::found: {
        Ref argument = steal(PyFloat_FromDouble(position));
        if (!argument) return;
        Ref ignored = steal(PyObject_CallOneArg(found.get(), argument.get()));
        return;
    }
    case Override::error:
        return;
    }
}

// len(): the built-in round of the length, as looked up on the object.
Py_ssize_t mus_len(PyObject* self) {
    Py_ssize_t size = -1;
    Ref length = steal(PyObject_GetAttr(self, mus_str_length));
    Ref rounded = length ? steal(PyObject_CallOneArg(round_builtin, length.get())) : Ref();
    if (rounded) {
        size = PyLong_CheckExact(rounded.get()) ? PyLong_AsSsize_t(rounded.get())
                                                : PyNumber_AsSsize_t(rounded.get(), PyExc_OverflowError);
        if (size < 0 && !PyErr_Occurred()) {
            PyErr_SetString(PyExc_ValueError, "__len__() should return >= 0");
            size = -1;
        }
    }
    if (size < 0) add_traceback("pelkin.music.music.Music.__len__", __LINE__);
    return size;
}

// Destruction asks `valid` by ordinary lookup, so a subclass may keep its stream alive.
void mus_release_object(MusicObject* self) {
    Ref valid = steal(PyObject_GetAttr(reinterpret_cast<PyObject*>(self), mus_str_valid));
    int truth = valid ? PyObject_IsTrue(valid.get()) : -1;
    if (truth > 0) mus_c_unload(self);
    if (truth < 0) report_unraisable_in_dealloc();
}

bool mus_get_valid(MusicObject* self) { return IsMusicValid(self->raw); }
bool mus_get_looping(MusicObject* self) { return self->raw.looping; }

Status mus_set_looping(MusicObject* self, Object value) {
    if (value.obj != Py_True && value.obj != Py_False && value.obj != Py_None) {
        argument_type_error("bool or None", value.obj);
        name_failed_value("Music", "looping");
        return Status::error;
    }
    self->raw.looping = value.obj == Py_True;
    return Status::ok;
}

// A stream without sample rate has no length: raylib's 0/0 would make len() and bool() raise.
float mus_get_length(MusicObject* self) {
    return self->raw.stream.sampleRate == 0 ? 0.0f : GetMusicTimeLength(self->raw);
}

PyObject* mus_get_time_played(MusicObject* self) {
    if (!mus_ready_to_use(self)) return nullptr;
    return to_python(GetMusicTimePlayed(self->raw));
}

PyObject* mus_get_playing(MusicObject* self) {
    if (!mus_ready_to_use(self)) return nullptr;
    AudioLockEntry entry(AudioStreamObject::table);
    if (!entry) return nullptr;
    return to_python(IsMusicStreamPlaying(self->raw));
}
PyObject* mus_get_stream(MusicObject* self) { return Py_NewRef(self->stream); }

int mus_set_stream(PyObject* obj, PyObject* value, void* closure) {
    if (value == nullptr) value = Py_None;
    if (value != Py_None && !is_instance<AudioStreamObject>(value)) {
        instance_type_error(AudioStreamObject::type, value, true);
        name_failed_value("Music", "stream");
        detail::property_traceback(closure, "__set__");
        return -1;
    }
    replace_field(reinterpret_cast<MusicObject*>(obj)->stream, Py_NewRef(value));
    return 0;
}

PyGetSetDef mus_properties[] = {
    property<mus_get_valid>("valid"),
    property<mus_get_looping, mus_set_looping>("looping"),
    remembered_audio<&MusicObject::_volume, &MusicObject::raw, SetMusicVolume, mus_key>("volume"),
    remembered_audio<&MusicObject::_pitch, &MusicObject::raw, mus_set_pitch, mus_key>("pitch"),
    remembered_audio<&MusicObject::_pan, &MusicObject::raw, SetMusicPan, mus_key>("pan"),
    property<mus_get_length>("length"),
    property<mus_get_time_played>("time_played"),
    {"stream", &detail::get<mus_get_stream>, mus_set_stream, nullptr, const_cast<char*>("stream")},
    property<mus_get_playing>("playing"),
    {},
};

constexpr FunctionDef mus_methods[] = {
    method<mus_call<PlayMusicStream>>("play"),
    method<mus_call<StopMusicStream>>("stop"),
    method<mus_call<PauseMusicStream>>("pause"),
    method<mus_call<ResumeMusicStream>>("resume"),
    method<mus_call<UpdateMusicStream>>("update"),
    method<mus_seek>("seek", "position"),
    method<mus_unload>("unload"),
    static_method<mus_load>("load", "filename", "Music"),
    static_method<mus_load_from_memory>("load_from_memory", "file_type, data", "Music"),
};

PySequenceMethods mus_as_sequence{};
PyMappingMethods mus_as_mapping{};

bool mus_exec(PyObject*) {
    if (mus_str_valid == nullptr && (mus_str_valid = PyUnicode_InternFromString("valid")) == nullptr) return false;
    if (mus_str_length == nullptr && (mus_str_length = PyUnicode_InternFromString("length")) == nullptr) return false;
    music_table = MusicTable{
        .new_ = mus_new,
        .c_load = mus_c_load,
        .c_unload = mus_c_unload,
        .play = mus_dispatch<PlayMusicStream, mus_name_play>,
        .stop = mus_dispatch<StopMusicStream, mus_name_stop>,
        .pause = mus_dispatch<PauseMusicStream, mus_name_pause>,
        .resume = mus_dispatch<ResumeMusicStream, mus_name_resume>,
        .update = mus_dispatch<UpdateMusicStream, mus_name_update>,
        .seek = mus_dispatch_seek,
    };
    MusicObject::table = &music_table;
    define_type<MusicObject, mus_release_object>(music_type, "pelkin.music.music.Music", Py_TPFLAGS_BASETYPE);
    music_type.tp_getset = mus_properties;
    mus_as_sequence.sq_length = mus_len;
    mus_as_mapping.mp_length = mus_len;
    music_type.tp_as_sequence = &mus_as_sequence;
    music_type.tp_as_mapping = &mus_as_mapping;
    if (!ready_and_bind_type(music_type, "Music", &music_table, "Music()\n--\n\n") ||
        !install_pickle_refusal(music_type, "Music", "self.raw cannot be converted to a Python object for pickling"))
        return false;
    if (!import_sibling<AudioStreamObject>("pelkin.audio_stream.audio_stream", "AudioStream") ||
        !import_audio_device())
        return false;
    return install_methods(music_type, "Music", mus_methods);
}

const Builtin mus_builtins[] = {{"staticmethod", &staticmethod_builtin}, {"round", &round_builtin}};

const ModuleDef mus_module = {
    .short_name = "music",
    .full_name = "pelkin.music.music",
    .type_name = "pelkin.music.music.Music",
    .source_file = __FILE__,
    .builtins = mus_builtins,
    .exec = mus_exec,
    .publish_stubs = false,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_music() { return pelkin::module_init(pelkin::mus_module); }
