// AutomationEventList: raylib's record of input events, owning its event array. raylib
// keeps a pointer to the list set for recording and writes into it at every EndDrawing,
// so the module holds the set list alive, and a list is cleared from raylib before its
// array is freed. Recording never starts without a list (raylib would write through NULL).
#include "_frame/frame.hpp"
#include "_frame/file.hpp"
#include "_frame/gate.hpp"
#include <raylib.h>
#include <cstdio>

namespace pelkin {

namespace {

struct AutomationEventListObject {
    PyObject_HEAD
    void* vtab;
    AutomationEventList _raw;

    static inline PyTypeObject* type = nullptr;
    static inline const void* table = nullptr;
};

PyTypeObject automation_type{};

constexpr unsigned max_events = 16384;        // raylib's MAX_AUTOMATION_EVENTS
constexpr unsigned event_type_count = 24;     // EVENT_NONE .. ACTION_SETTARGETFPS
constexpr int max_keys = 512, max_mouse_buttons = 8, max_gamepads = 4, max_gamepad_buttons = 32,
              max_gamepad_axes = 8, max_touch_points = 8;
constexpr int max_window_side = 32767;   // X11 sizes are 16-bit: larger is a protocol error

// The list raylib records into, a strong reference while set. A plain pointer: a static
// Ref would release it after the interpreter is gone, in the process's static destructors.
PyObject* current_list = nullptr;
// Set by aut_start_recording and cleared wherever this module stops recording: on stop, on setting
// no list, and when the set list is unloaded.
bool recording = false;

// Record helpers.

// raylib reads an event file line by line (256 bytes at a time) into an array of fixed
// capacity without a bound: a file with more event lines than that is refused first.
bool aut_event_lines_fit(const char* path) {
    FILE* file = fopen(path, "rt");
    if (file == nullptr) return true;  // raylib then loads an empty list
    char buffer[256];
    unsigned lines = 0;
    // Only lines that start with 'e' count as events; a line longer than 255 characters is read in
    // pieces, and each piece is checked the same way. For example, 16384 event lines pass and
    // 16385 are refused.
    while (fgets(buffer, sizeof buffer, file) != nullptr)
        if (buffer[0] == 'e') ++lines;
    fclose(file);
    return lines <= max_events;
}

// The raylib index each event type uses, checked against its array's size.
bool aut_event_in_bounds(const AutomationEvent& e) {
    // A half-open range check, so a negative value fails as well as one at or above the bound.
    auto below = [](int value, int bound) { return value >= 0 && value < bound; };
    switch (e.type) {
        case 1: case 2: case 3: case 4: return below(e.params[0], max_keys);
        case 5: case 6: return below(e.params[0], max_mouse_buttons);
        case 9: case 10: return below(e.params[0], max_gamepads);
        case 11: case 12: return below(e.params[0], max_gamepads) && below(e.params[1], max_gamepad_buttons);
        case 13: return below(e.params[0], max_gamepads) && below(e.params[1], max_gamepad_axes);
        case 14: case 15: case 16: return below(e.params[0], max_touch_points);
        // The sides are shifted down by one, so 1 to 32767 pass: (800, 600) checks 799 and 599 and
        // passes, while a width of 0 becomes -1 and fails.
        case 21: return below(e.params[0] - 1, max_window_side) && below(e.params[1] - 1, max_window_side);
        // Types with no indexed param only need to be a known type; for example, type 24 or
        // UINT_MAX is refused.
        default: return e.type < event_type_count;
    }
}

// Does nothing unless this object is the list raylib records into. Recording is stopped and
// raylib's pointer cleared before the module's reference is dropped, so raylib never writes into a
// record that is being released.
void aut_clear_if_set(AutomationEventListObject* self) {
    if (current_list != reinterpret_cast<PyObject*>(self)) return;
    StopAutomationEventRecording();
    SetAutomationEventList(nullptr);
    recording = false;
    Py_CLEAR(current_list);
}

void aut_release(AutomationEventListObject* self) {
    // Frees only a loaded array, so a second call does nothing. Zeroing leaves events null, which
    // export, set_list and events treat as unloaded.
    if (self->_raw.events != nullptr) UnloadAutomationEventList(self->_raw);
    self->_raw = AutomationEventList{};
}

// Returns nullptr so that a caller can set the error and return in one statement.
[[gnu::cold]] PyObject* aut_error(PyObject* kind, const char* message) {
    PyErr_SetString(kind, message);
    return nullptr;
}

// Native slots.

PyObject* aut_new(AutomationEventList record) {
    // Takes ownership of the record: if the object cannot be made, the events are unloaded here so
    // that they are not lost.
    auto* self = make<AutomationEventListObject>();
    if (self == nullptr) {
        UnloadAutomationEventList(record);
        return nullptr;
    }
    self->_raw = record;
    return reinterpret_cast<PyObject*>(self);
}

PyObject* aut_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    // Any positional or keyword argument is refused; loaded lists come from load.
    if (PyTuple_GET_SIZE(args) != 0 || (kwargs != nullptr && PyDict_GET_SIZE(kwargs) != 0))
        return aut_error(PyExc_TypeError, "AutomationEventList() takes no arguments: use AutomationEventList.load(path)");
    return tp_new<AutomationEventListObject>(type, args, kwargs);
}

// Python-visible methods.

PyObject* aut_load(const Optional<NoneOr<Path>>& path) {
    if (!path.given) return aut_new(LoadAutomationEventList(nullptr));
    const Path& name = path.value;
    // Both checks run before raylib opens the file, so an unreadable or oversized file never
    // reaches raylib's unbounded read.
    if (!readable_by_raylib(name.c_str())) return aut_error(PyExc_OSError, "cannot read an automation event file there");
    if (!aut_event_lines_fit(name.c_str()))
        return aut_error(PyExc_ValueError, "the file holds more events than a list may (16384)");
    AutomationEventList record = LoadAutomationEventList(name.c_str());
    // The whole record is freed and nothing returned if any event's type is unknown, so a returned
    // list holds only known types.
    for (unsigned i = 0; i < record.count; ++i) {
        if (record.events[i].type >= event_type_count) {
            UnloadAutomationEventList(record);
            return aut_error(PyExc_ValueError, "the file holds an event of unknown type");
        }
    }
    return aut_new(record);
}

Status aut_unload(AutomationEventListObject* self) {
    AnyThreadLock lock;
    if (!lock) return Status::error;
    // The order matters: raylib must stop pointing at the record before its array is freed,
    // because raylib writes into the set list at every EndDrawing.
    aut_clear_if_set(self);
    aut_release(self);
    return Status::ok;
}

Status aut_export(AutomationEventListObject* self, const Path& path) {
    // An unloaded list is refused here, so raylib never exports a record whose events pointer is
    // null.
    if (self->_raw.events == nullptr) return PyErr_SetString(PyExc_ValueError, "the list is unloaded"), Status::error;
    if (!writable_by_raylib(path.c_str()) || !ExportAutomationEventList(self->_raw, path.c_str())) {
        PyErr_Format(PyExc_OSError, "could not export the automation events to %s", path.c_str());
        return Status::error;
    }
    return Status::ok;
}

// Properties.

unsigned aut_get_count(AutomationEventListObject* self) { return self->_raw.count; }
unsigned aut_get_capacity(AutomationEventListObject* self) { return self->_raw.capacity; }

PyObject* aut_event_tuple(const AutomationEvent& e) {
    return Py_BuildValue("(IIN)", e.frame, e.type,
                         Py_BuildValue("(iiii)", e.params[0], e.params[1], e.params[2], e.params[3]));
}

PyObject* aut_get_events(AutomationEventListObject* self) {
    // An unloaded list gives an empty tuple.
    unsigned count = self->_raw.events == nullptr ? 0 : self->_raw.count;
    Ref events = steal(PyTuple_New(count));
    // If PyTuple_New failed, the loop does not run and release returns null with the error already
    // set. If an item fails, Ref frees the partly filled tuple.
    for (unsigned i = 0; events && i < count; ++i) {
        PyObject* item = aut_event_tuple(self->_raw.events[i]);
        if (item == nullptr) return nullptr;
        PyTuple_SET_ITEM(events.get(), i, item);
    }
    return events.release();
}

// Module functions.

// An event is (frame, type, params) with up to four int params.
bool aut_read_event(PyObject* obj, AutomationEvent& out) {
    SequenceItems items;
    // Accepts any sequence, but it must have exactly three items.
    if (!items.open(obj, "event must be a (frame, type, params) sequence")) return false;
    if (items.size() != 3)
        return PyErr_SetString(PyExc_TypeError, "event must be a (frame, type, params) sequence"), false;
    long fields[2];
    Ref params_item;
    // Frame and type are read as longs on this pass; the params item is kept and read separately
    // below.
    bool read = items.each([&](Py_ssize_t i, PyObject* item) {
        if (i == 2) {
            params_item = borrow(item);
            return true;
        }
        fields[i] = PyLong_AsLong(item);
        return !(fields[i] == -1 && PyErr_Occurred());
    });
    if (!read) return false;
    SequenceItems params;
    if (!params.open(params_item.get(), "event params must be a sequence of ints")) return false;
    if (params.size() > 4) return PyErr_SetString(PyExc_ValueError, "an event has at most 4 params"), false;
    // Zeroing first leaves unspecified params at 0: (10, 1, (65,)) gives params {65, 0, 0, 0}.
    out = AutomationEvent{};
    out.frame = static_cast<unsigned>(fields[0]);
    // A type outside unsigned range becomes UINT_MAX, which aut_event_in_bounds refuses. For
    // example, type -1 is rejected rather than wrapped into a small valid type.
    out.type = fields[1] < 0 || fields[1] > UINT_MAX ? UINT_MAX : static_cast<unsigned>(fields[1]);
    return params.each([&](Py_ssize_t i, PyObject* item) {
        int overflow = 0;
        long long v = PyLong_AsLongLongAndOverflow(item, &overflow);
        if (v == -1 && PyErr_Occurred()) return false;
        // Each param must fit a C int, so 2**31 raises ValueError instead of being truncated.
        if (overflow || v < INT_MIN || v > INT_MAX)
            return PyErr_SetString(PyExc_ValueError, "event params must fit in a C int"), false;
        out.params[i] = static_cast<int>(v);
        return true;
    });
}

Status aut_play(Object event) {
    AutomationEvent e;
    if (!aut_read_event(event.obj, e)) return Status::error;
    if (!aut_event_in_bounds(e))
        return PyErr_SetString(PyExc_ValueError, "event type or params out of raylib's range"), Status::error;
    // The event is fully checked before the window check, so bad input is reported even with no
    // window open.
    if (!IsWindowReady()) return PyErr_SetString(PyExc_RuntimeError, "no window is open"), Status::error;
    PlayAutomationEvent(e);
    return Status::ok;
}

Status aut_set_list(InstOrNone<AutomationEventListObject> list) {
    AutomationEventListObject* target = list.get();
    if (target != nullptr && target->_raw.events == nullptr)
        return PyErr_SetString(PyExc_ValueError, "the list is unloaded"), Status::error;
    // Clearing the list also stops recording, so raylib never records without a list.
    if (target == nullptr) {
        StopAutomationEventRecording();
        recording = false;
    }
    SetAutomationEventList(target == nullptr ? nullptr : &target->_raw);
    // The new reference is taken before the old one is dropped. Passing the list that is already
    // set therefore keeps it alive.
    Py_XSETREF(current_list, target == nullptr ? nullptr : Py_NewRef(list.obj));
    return Status::ok;
}

void aut_set_base_frame(int frame) { SetAutomationEventBaseFrame(frame); }

Status aut_start_recording() {
    // Recording without a list is refused because raylib would then write through a null pointer.
    if (!current_list) return PyErr_SetString(PyExc_RuntimeError, "no automation event list is set"), Status::error;
    StartAutomationEventRecording();
    recording = true;
    return Status::ok;
}

// Allowed even when not recording; it only resets the flag.
void aut_stop_recording() {
    StopAutomationEventRecording();
    recording = false;
}

// The type object and its tables.

PyGetSetDef aut_properties[] = {
    property<aut_get_count>("count", "The number of events recorded or loaded."),
    property<aut_get_capacity>("capacity", "The number of events the list can hold."),
    property<aut_get_events>("events", "The events as (frame, type, (param0, param1, param2, param3)) tuples."),
    {},
};

constexpr FunctionDef aut_methods[] = {
    static_method<aut_load>("load", "path", Doc{"Loads an event file; None gives an empty list (LoadAutomationEventList)."}),
    method<aut_unload>("unload", "", Doc{"Frees the events now (clearing the list from recording if set; UnloadAutomationEventList)."}),
    method<aut_export>("export", "path", Doc{"Writes the events as a text file (ExportAutomationEventList)."}),
};

constexpr FunctionDef aut_functions[] = {
    function<any_thread_gated<aut_set_list>>("set_automation_event_list", "list", "Sets the list to record into (None: no list; SetAutomationEventList)."),
    function<any_thread_gated<aut_set_base_frame>>("set_automation_event_base_frame", "frame", "Sets the frame counter recording starts from (SetAutomationEventBaseFrame)."),
    function<any_thread_gated<aut_start_recording>>("start_automation_event_recording", "", "Starts recording input events into the set list (StartAutomationEventRecording)."),
    function<any_thread_gated<aut_stop_recording>>("stop_automation_event_recording", "", "Stops recording input events (StopAutomationEventRecording)."),
    function<gated<aut_play>>("play_automation_event", "event", "Plays one (frame, type, params) event into the input state (PlayAutomationEvent)."),
};

// Module initialisation.

bool aut_exec(PyObject*) {
    // aut_release is registered with the type. Because current_list holds a strong reference, the
    // list raylib points to cannot be deallocated while it is set.
    define_type<AutomationEventListObject, aut_release>(automation_type, "pelkin.automation.automation.AutomationEventList",
                                                        Py_TPFLAGS_BASETYPE);
    automation_type.tp_new = aut_tp_new;
    automation_type.tp_getset = aut_properties;
    automation_type.tp_doc = "AutomationEventList()\n--\n\nA list of recorded input events: load, export, record into, play back.";
    // The chain stops at the first step that fails, so the module's exec reports failure with that
    // step's error.
    return ready_and_bind_type(automation_type, "AutomationEventList", nullptr) &&
           install_pickle_refusal(automation_type, "AutomationEventList",
                                  "self._raw cannot be converted to a Python object for pickling") &&
           install_methods(automation_type, "AutomationEventList", aut_methods) && install_module_functions(aut_functions);
}

const Builtin aut_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef aut_module = {
    .short_name = "automation",
    .full_name = "pelkin.automation.automation",
    .type_name = "pelkin.automation.automation.AutomationEventList",
    .source_file = __FILE__,
    .builtins = aut_builtins,
    .exec = aut_exec,
};

}  // namespace
}  // namespace pelkin

// The module's entry point hands aut_module to the shared module_init.
PyMODINIT_FUNC PyInit_automation() { return pelkin::module_init(pelkin::aut_module); }
