// AudioStream: one raylib audio stream record. Shared by the module that defines the
// type and the modules that import it (sound and music hand these objects out), with the
// releases that have to wait for the audio device.
#pragma once
#include "_frame/frame.hpp"
#include "_frame/optargs.hpp"
#include <raylib.h>
#include <new>
#include <vector>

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

// Releases of raylib audio resources. raylib's release functions take the audio device's
// lock, which CloseAudioDevice destroys, so a release asked for while the device is closed
// waits until the device is open again. The buffer stays in raylib's list of buffers until
// then, so the mixer of a reopened device never walks into freed memory. Releases run in
// the order asked (an alias's buffer goes before the samples it shares).
template <class Record>
class DeviceReleases {
public:
    using Release = void (*)(Record);

    void release(Record record, Release how) {
        if (!IsAudioDeviceReady()) {
            // Without memory to remember it, the record is left unreleased: a leak, never a
            // release into the closed device.
            try {
                pending_.push_back({record, how});
            } catch (const std::bad_alloc&) {
            }
            return;
        }
        flush();
        how(record);
    }

    void flush() {
        if (pending_.empty() || !IsAudioDeviceReady()) return;
        std::vector<Pending> due;
        due.swap(pending_);
        for (const Pending& p : due) p.how(p.record);
    }

private:
    struct Pending {
        Record record;
        Release how;
    };
    std::vector<Pending> pending_;
};

}  // namespace pelkin
