"""A private, silent sound server that plays in real time: PulseAudio with a null sink.

ALSA's null device swallows samples as fast as they come (about 170 times real time), so
whatever is timed against playback needs a sink with a clock. The test harness, the demo
and the benchmarks start this one when they have no sound server of their own to use.
Everything it writes stays under the scratch directory it is given: the user's home, and
any sound server the user runs, are never touched.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

RATE, CHANNELS = 48000, 2  # raylib's device format, so the server converts nothing


def _die_with_parent():
    # The server must not outlive a harness that was killed.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _tool_env(env, **extra):
    """`env` for the server and its tools: they are not this package's code, so nothing
    preloaded into the caller (a sanitizer's runtime under `make test-asan`) goes to them."""
    env = dict(env, **extra)
    env.pop("LD_PRELOAD", None)
    return env


def server_answers(env=None, timeout=3):
    """Whether a sound server answers the client configuration in `env` (os.environ by
    default). Asking never starts one: the client's autospawn is off for the question."""
    pactl = shutil.which("pactl")
    if pactl is None:
        return False
    with tempfile.NamedTemporaryFile("w", suffix=".conf") as conf:
        conf.write("autospawn = no\n")
        conf.flush()
        env = _tool_env(os.environ if env is None else env, PULSE_CLIENTCONFIG=conf.name)
        try:
            return subprocess.run([pactl, "info"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, timeout=timeout).returncode == 0
        except subprocess.TimeoutExpired:
            return False


def _stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def start(scratch):
    """Starts the server and points os.environ (so this process and its children) at it.

    Returns a function that stops it, or None when pulseaudio is not installed or does not
    start; os.environ is then unchanged.
    """
    server, pacat = shutil.which("pulseaudio"), shutil.which("pacat")
    if server is None or pacat is None:
        return None
    root = os.path.join(scratch, "pulse")
    runtime = os.path.join(root, "runtime")
    for d in (runtime, os.path.join(root, "home"), os.path.join(root, "config"), os.path.join(root, "state")):
        os.makedirs(d, mode=0o700, exist_ok=True)
    socket = os.path.join(runtime, "native")
    with open(os.path.join(root, "client.conf"), "w") as conf:
        conf.write("autospawn = no\n")
    server_env = _tool_env(os.environ, HOME=os.path.join(root, "home"), XDG_CONFIG_HOME=os.path.join(root, "config"),
                      XDG_RUNTIME_DIR=runtime, PULSE_RUNTIME_PATH=runtime,
                      PULSE_STATE_PATH=os.path.join(root, "state"))
    # Running as root (CI) needs no --system: the server's files are all private here.
    with open(os.path.join(root, "server.log"), "wb") as log:
        proc = subprocess.Popen(
            [server, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--high-priority=no",
             "--realtime=no", "--log-target=stderr",
             f"--load=module-null-sink sink_name=pelkin rate={RATE} channels={CHANNELS} format=float32le",
             f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"],
            env=server_env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=_die_with_parent)
    client_env = {"PULSE_SERVER": "unix:" + socket, "PULSE_CLIENTCONFIG": os.path.join(root, "client.conf"),
                  "PULSE_COOKIE": os.path.join(root, "cookie")}
    env = _tool_env(os.environ, **client_env)
    deadline = time.monotonic() + 15
    while not (os.path.exists(socket) and server_answers(env)):
        if proc.poll() is not None or time.monotonic() > deadline:
            _stop(proc)
            return None
        time.sleep(0.05)
    # An idle null sink renders up to two seconds ahead, so a stream that connects to it is
    # first heard that much later. A stream of silence at low latency keeps it running, once
    # the sink has caught up with what it rendered before the keeper came.
    keeper = subprocess.Popen([pacat, "--raw", "--format=float32le", f"--rate={RATE}", f"--channels={CHANNELS}",
                               "--latency-msec=10", "--client-name=pelkin-keeper", "/dev/zero"],
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
    time.sleep(2.0)
    os.environ.update(client_env)

    def stop():
        _stop(keeper)
        _stop(proc)

    return stop
