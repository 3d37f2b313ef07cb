"""Audio: raw stream updates, Wave sample access and the Python callback path, against
raylib's own C calls and the CFFI binding of raylib.

The C figures come from a small program built here against the same libraylib; the CFFI
binding is timed in a child interpreter, of the environment named by PELKIN_BENCH_PEER or
else of this one (when neither holds it, its column reads n/a). Every process opens the audio device
(the sound server that bench/run.py starts, where there is one).

- update: `play(); update(4096 frames); stop()` on a stereo float stream (stop frees the
  sub-buffer again), minus `play(); stop()`: the cost of the update itself. Target: within
  1.5x of C.
- Wave samples: a zero-copy view of the samples, and all samples as floats.
- callback: the time from the mixer's request to the Python callback's answer, measured by
  the bridge on the mixer thread, with a callback that does nothing. Target: 99th
  percentile under 50 us. C calls its callback directly on the mixer thread (0 added).
"""
import os
import subprocess
import sys
import threading
import time
import timeit

import numpy as np

from pelkin.audio.audio import audio
from pelkin.audio_stream import audio_stream as stream_module
from pelkin.audio_stream.audio_stream import AudioStream, set_audio_stream_buffer_size_default
from pelkin.wave.wave import Wave

import harness

TONE = harness.ROOT / "tests" / "data" / "tone.wav"
FRAMES = 4096
REPEATS = 7
NUMBER = 20_000
UPDATE_TARGET = 1.5
LATENCY_TARGET_US = 50.0

C_PROGRAM = r"""
#include <raylib.h>
#include <linux/futex.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

/* The floor of any design that answers on another thread: a C thread woken by a futex
   answers at once, the asking thread spinning 150 us and then sleeping, as pelkin's mixer
   side does; one hand-off every 5 ms, as a device period. */
static atomic_uint request, answer;

static void *answerer(void *unused) {
    (void)unused;
    unsigned seen = 0;
    for (;;) {
        while (atomic_load(&request) == seen) syscall(SYS_futex, &request, FUTEX_WAIT_PRIVATE, seen, NULL, NULL, 0);
        seen = atomic_load(&request);
        if (seen == 0xffffffffu) return NULL;
        atomic_store(&answer, seen);
        syscall(SYS_futex, &answer, FUTEX_WAKE_PRIVATE, 1, NULL, NULL, 0);
    }
}

static int by_value(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

#define BEST(expr, out) do { double b = 1e30; for (int r = 0; r < 7; r++) { double t0 = now(); \
    for (long i = 0; i < n; i++) { expr; } double d = (now() - t0) / n; if (d < b) b = d; } out = b; } while (0)

int main(int argc, char **argv) {
    SetTraceLogLevel(LOG_WARNING);
    InitAudioDevice();
    if (!IsAudioDeviceReady()) return 2;
    SetAudioStreamBufferSizeDefault(4096);
    AudioStream s = LoadAudioStream(48000, 32, 2);
    float *data = calloc(4096 * 2, sizeof(float));
    Wave w = LoadWave(argv[1]);
    long n = 20000;
    double triple, pair, samples;
    BEST(PlayAudioStream(s); UpdateAudioStream(s, data, 4096); StopAudioStream(s), triple);
    BEST(PlayAudioStream(s); StopAudioStream(s), pair);
    n = 2000;
    BEST(float *f = LoadWaveSamples(w); UnloadWaveSamples(f), samples);
    pthread_t thread;
    pthread_create(&thread, NULL, answerer, NULL);
    enum { HANDOFFS = 1000 };
    static double took[HANDOFFS];
    for (unsigned i = 1; i <= HANDOFFS; i++) {
        struct timespec pause = {0, 5000000};
        nanosleep(&pause, NULL);
        double t0 = now();
        atomic_store(&request, i);
        syscall(SYS_futex, &request, FUTEX_WAKE_PRIVATE, 1, NULL, NULL, 0);
        while (atomic_load(&answer) != i) {
            if (now() - t0 < 150000) continue;
            struct timespec slice = {0, 500000};
            syscall(SYS_futex, &answer, FUTEX_WAIT_PRIVATE, i - 1, &slice, NULL, 0);
        }
        took[i - 1] = (now() - t0) / 1000;
    }
    atomic_store(&request, 0xffffffffu);
    syscall(SYS_futex, &request, FUTEX_WAKE_PRIVATE, 1, NULL, NULL, 0);
    pthread_join(thread, NULL);
    qsort(took, HANDOFFS, sizeof took[0], by_value);
    printf("%f %f %f %f %f %f %f\n", triple, pair, samples, took[HANDOFFS / 2], took[HANDOFFS * 9 / 10],
           took[HANDOFFS * 99 / 100], took[HANDOFFS - 1]);
    UnloadWave(w);
    UnloadAudioStream(s);
    CloseAudioDevice();
    return 0;
}
"""

PEER_PROGRAM = r"""
import array, sys, timeit
import raylib as rl
ffi = rl.ffi
rl.SetTraceLogLevel(rl.LOG_WARNING)
rl.InitAudioDevice()
rl.SetAudioStreamBufferSizeDefault(4096)
s = rl.LoadAudioStream(48000, 32, 2)
data = bytes(4096 * 8)
floats = array.array("f", bytes(4096 * 8))
w = rl.LoadWave(sys.argv[1].encode())
count = w.frameCount * w.channels
def best(statement, number):
    return min(timeit.repeat(statement, globals=globals(), number=number, repeat=7)) / number * 1e9
print(best("rl.PlayAudioStream(s); rl.UpdateAudioStream(s, ffi.from_buffer(data), 4096); rl.StopAudioStream(s)", 20000),
      best("rl.PlayAudioStream(s); rl.UpdateAudioStream(s, ffi.from_buffer(floats), 4096); rl.StopAudioStream(s)", 20000),
      best("rl.PlayAudioStream(s); rl.StopAudioStream(s)", 20000),
      best("memoryview(ffi.buffer(w.data, count * 2))", 20000),
      best("f = rl.LoadWaveSamples(w); ffi.unpack(f, count); rl.UnloadWaveSamples(f)", 500))
rl.UnloadAudioStream(s)
rl.CloseAudioDevice()
"""


def best_ns(statement, namespace, number=NUMBER):
    return harness.best_ns([timeit.Timer(statement, globals=namespace)], REPEATS, number)[0]


def c_figures():
    try:
        result = harness.run_c(C_PROGRAM, TONE)
    except harness.CPeerError as error:
        print(error, file=sys.stderr)
        return None
    if result.returncode != 0:
        print("C program could not open the audio device", file=sys.stderr)
        return None
    return [float(v) for v in result.stdout.split()]


def peer_figures():
    # The binding's own environment when one is named, else this one (a benchmark
    # environment may hold it beside pelkin).
    python = os.environ.get("PELKIN_BENCH_PEER") or sys.executable
    if not os.path.exists(python):
        return None
    result = subprocess.run([python, "-c", PEER_PROGRAM, str(TONE)], capture_output=True, text=True)
    if result.returncode != 0:
        print("CFFI binding not usable:", result.stderr.strip().splitlines()[-1:], file=sys.stderr)
        return None
    return [float(v) for v in result.stdout.split()[-5:]]


def callback_latencies(seconds, busy):
    """Percentiles (us) of the bridge's round trips during `seconds` of a playing stream whose
    callback does nothing, the main thread asleep or running Python."""
    s = AudioStream.load(48000, 32, 2)
    s.set_callback(lambda buffer, frames: None)
    stream_module._callback_latencies()  # what came before is not counted
    before = len(stream_module._callback_latencies())
    s.play()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if busy:
            sum(i * i for i in range(1000))
        else:
            time.sleep(0.01)
    s.stop()
    s.unload()
    values = sorted(stream_module._callback_latencies()[before:])
    if not values:
        return None
    pick = lambda q: values[min(len(values) - 1, int(q * len(values)))] / 1000
    return len(values), pick(0.5), pick(0.9), pick(0.99), values[-1] / 1000


def main():
    audio.init()
    if not audio.ready:
        sys.exit("no audio device")
    set_audio_stream_buffer_size_default(4096)
    s = AudioStream.load(48000, 32, 2)
    set_audio_stream_buffer_size_default(0)
    data_bytes = bytes(FRAMES * 8)
    data_numpy = np.zeros((FRAMES, 2), np.float32)
    wave = Wave.load(TONE)
    ns = {"s": s, "b": data_bytes, "a": data_numpy, "w": wave, "np": np}
    ours = {
        "update bytes": best_ns("s.play(); s.update(b, 4096); s.stop()", ns),
        "update numpy": best_ns("s.play(); s.update(a, 4096); s.stop()", ns),
        "play+stop": best_ns("s.play(); s.stop()", ns),
        "view": best_ns("memoryview(w)", ns),
        "numpy view": best_ns("np.asarray(w)", ns),
        "floats": best_ns("w.load_samples()", ns, 500),
    }
    s.unload()
    native = c_figures()
    peer = peer_figures()

    def cell(v):
        return f"{v:12.0f}" if v is not None else f"{'n/a':>12}"

    print(f"{'operation (ns)':<34}{'pelkin':>12}{'C':>12}{'CFFI':>12}{'/C':>8}{'/CFFI':>8}")
    c_update = native[0] - native[1] if native else None
    rows = [
        ("update 4096 frames, bytes", ours["update bytes"] - ours["play+stop"], c_update,
         peer[0] - peer[2] if peer else None),
        ("update 4096 frames, numpy/array", ours["update numpy"] - ours["play+stop"], c_update,
         peer[1] - peer[2] if peer else None),
        ("play + stop (subtracted above)", ours["play+stop"], native[1] if native else None, peer[2] if peer else None),
        ("Wave samples, zero-copy view", ours["view"], None, peer[3] if peer else None),
        ("Wave samples, numpy view", ours["numpy view"], None, None),
        ("Wave samples as floats (11025)", ours["floats"], native[2] if native else None, peer[4] if peer else None),
    ]
    missed = []
    for label, mine, c, cffi in rows:
        ratio_c = f"{mine / c:8.2f}" if c else f"{'':>8}"
        ratio_p = f"{mine / cffi:8.2f}" if cffi else f"{'':>8}"
        print(f"{label:<34}{cell(mine)}{cell(c)}{cell(cffi)}{ratio_c}{ratio_p}")
        if label.startswith("update") and c and mine > UPDATE_TARGET * c:
            missed.append(f"{label}: {mine / c:.2f}x C")

    print(f"\n{'callback round trip (us)':<34}{'count':>8}{'p50':>8}{'p90':>8}{'p99':>8}{'max':>9}")
    for label, busy in (("main thread asleep", False), ("main thread running Python", True)):
        figures = callback_latencies(3.0, busy)
        if figures is None:
            print(f"{label:<34}{'no requests':>8}")
            continue
        count, p50, p90, p99, worst = figures
        print(f"{label:<34}{count:8d}{p50:8.1f}{p90:8.1f}{p99:8.1f}{worst:9.1f}")
        if not busy and p99 > LATENCY_TARGET_US:
            missed.append(f"callback p99 {p99:.1f} us")
    if native:
        p50, p90, p99, worst = native[3:7]
        print(f"{'C thread hand-off (the floor)':<34}{1000:8d}{p50:8.1f}{p90:8.1f}{p99:8.1f}{worst:9.1f}")
    print(f"targets: updates within {UPDATE_TARGET}x of C, callback p99 under {LATENCY_TARGET_US:.0f} us "
          f"with the main thread idle:", "met" if not missed else "missed (" + "; ".join(missed) + ")")
    audio.close()


if __name__ == "__main__":
    main()
