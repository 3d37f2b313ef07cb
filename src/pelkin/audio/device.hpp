// What every audio resource needs of the device, kept once in the audio module and
// published through a capsule: releases that wait while the device is closed, and the
// rule that the device and each resource belong to the process that made them.
//
// A module with audio resources calls import_audio_device() in its exec step, then:
//   if (!audio_device->may_load()) return nullptr;      before a raylib loader
//   audio_device->adopt(key);                            after it, key = the resource's buffer
//   if (!audio_device->may_use(key)) return error;       before any other raylib call on it
//   release_audio<Sound, UnloadSound>(key, record);      instead of calling the release itself
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>
#include <cstddef>
#include <type_traits>

namespace pelkin {

// A capsule under this name, bound in the audio module as `_device`, points to the table.
inline constexpr const char* audio_device_capsule = "pelkin.audio.audio._device";

struct AudioDevice {
    static constexpr std::size_t max_record = 64;
    using Release = void (*)(const void* record);

    // False with RuntimeError set in a forked child while the device it inherited is open:
    // raylib would track the new buffer under a lock that the parent's mixer may hold.
    bool (*may_load)();
    // False with RuntimeError set when the resource `key` (or, for a null key, any call)
    // would reach a device or a resource of another process.
    bool (*may_use)(const void* key);
    // Records a resource made by this process (a null key is ignored).
    void (*adopt)(const void* key);
    // Releases the resource through `how(record)` now, or after the device opens again
    // when it was closed (its lock is gone), or never when the resource belongs to a
    // parent process. Releases run in the order asked. `size` <= max_record.
    void (*release)(const void* key, Release how, const void* record, std::size_t size);
};

// Each module that includes this has its own copy (the frame's symbols are hidden).
inline const AudioDevice* audio_device = nullptr;

inline bool import_audio_device() {
    audio_device = static_cast<const AudioDevice*>(import_capsule("pelkin.audio.audio", "_device", audio_device_capsule));
    return audio_device != nullptr;
}

// A loader run before audio.init() says so with a RuntimeWarning: raylib only logs it and
// hands back a resource that never plays. (Sound.load and Music.load pass their requests
// on unchecked, as they always have.) False when the warning filters made it an error.
inline bool warn_without_device(const char* loader) {
    if (IsAudioDeviceReady()) return true;
    return PyErr_WarnFormat(PyExc_RuntimeWarning, 1,
                            "%s before audio.init(): the audio device is not open, so nothing made here will play",
                            loader) == 0;
}

template <class Record, void (*How)(Record)>
void release_audio(const void* key, const Record& record) {
    static_assert(sizeof(Record) <= AudioDevice::max_record && std::is_trivially_copyable_v<Record>);
    audio_device->release(
        key, [](const void* copy) { How(*static_cast<const Record*>(copy)); }, &record, sizeof(Record));
}

// raylib plays a pitch by resampling to (device rate / pitch) Hz, converted to a 32-bit
// unsigned unchecked: a positive pitch below this overflows it, so it plays at this one
// (about a 22000th of normal speed at any device rate up to 192 kHz). raylib itself ignores
// pitches of 0 and below.
inline float representable_pitch(float pitch) {
    constexpr float least = 192000.0f / 4294967040.0f;
    return pitch > 0.0f && pitch < least ? least : pitch;
}

namespace detail {

template <auto Field, auto Record, auto Apply, auto KeyOf>
Status store_then_apply_audio(typename MemberOf<decltype(Field)>::owner* self, FiniteFloat value) {
    if (!audio_device->may_use(KeyOf(self))) return Status::error;
    self->*Field = value.value;
    Apply(self->*Record, value.value);
    return Status::ok;
}

}  // namespace detail

// A remembered setting of an audio resource (volume, pitch, pan): a finite number, refused
// before it is stored when the resource may not reach the device (audio_device->may_use).
template <auto Field, auto Record, auto Apply, auto KeyOf>
PyGetSetDef remembered_audio(const char* name) {
    return property<detail::stored<Field>, detail::store_then_apply_audio<Field, Record, Apply, KeyOf>>(name);
}

}  // namespace pelkin
