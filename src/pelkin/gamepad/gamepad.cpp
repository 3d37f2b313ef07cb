// Gamepad: raylib's gamepads as one device object; each query names its gamepad by
// index. The object holds nothing; every query asks raylib at the call, behind the
// graphics gate.
#include "_frame/frame.hpp"
#include <algorithm>
#include <cstring>
#include <raylib.h>
#include <string>
#include <string_view>

namespace pelkin {
namespace {

// rcore.c's table sizes (MAX_GAMEPADS, MAX_GAMEPAD_BUTTONS, MAX_GAMEPAD_AXES,
// MAX_GAMEPAD_NAME_LENGTH).
constexpr int max_gamepads = 4;
constexpr int max_buttons = 32;
constexpr int max_axes = 8;
constexpr size_t max_name_length = 128;

struct GamepadObject {
    PyObject_HEAD

    static inline PyTypeObject* type = nullptr;
};

PyTypeObject gamepad_type{};

// ---- record helpers

// raylib checks gamepad, button and axis numbers against the upper bound of its tables
// only, and GetGamepadName and GetGamepadAxisCount not at all. A negative number is
// moved to the bound, where raylib answers as for an absent gamepad.
constexpr int past_negative(int value, int bound) { return value < 0 ? bound : value; }
constexpr bool in_range(int value, int bound) { return value >= 0 && value < bound; }

// minigamepad's parser behind SetGamepadMappings divides by zero on an axis that a
// leading sign and a value sign leave no range ("+leftx:-a0"), and reads past the end of
// a line that ends within a hat's number ("dpup:h0"). Fields come after the GUID and
// the name, separated by commas.
bool mapping_field_is_safe(std::string_view field) {
    char lead = 0;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) lead = field[0];
    size_t colon = field.find(':');
    if (colon == std::string_view::npos) return true;
    std::string_view value = field.substr(colon + 1);
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
        if (lead != 0 && value[0] != lead) return false;
        value.remove_prefix(1);
    }
    if (value.empty() || value[0] != 'h') return true;
    // A hat is h<number>.<number>; the parser skips one character after the first number.
    size_t dot = value.find_first_not_of("0123456789", 1);
    return dot != std::string_view::npos && dot > 1;
}

bool mapping_line_is_safe(std::string_view line) {
    for (int skipped = 0; skipped < 2; ++skipped) {
        size_t comma = line.find(',');
        if (comma == std::string_view::npos) return true;
        line.remove_prefix(comma + 1);
    }
    while (!line.empty()) {
        size_t comma = line.find(',');
        if (!mapping_field_is_safe(line.substr(0, comma))) return false;
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return true;
}

// Lines split as the parser splits them, at any run of CR and LF.
template <class Visit>
bool each_mapping_line(std::string_view text, Visit visit) {
    while (!text.empty()) {
        size_t end = text.find_first_of("\r\n");
        if (!visit(text.substr(0, end))) return false;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
        text.remove_prefix(std::min(text.find_first_not_of("\r\n"), text.size()));
    }
    return true;
}

// ---- Python-visible methods

bool gpd_available(GamepadObject*, int gamepad) { return IsGamepadAvailable(past_negative(gamepad, max_gamepads)); }

// A name from the device is UTF-8 by intent only; bytes that are not are replaced.
PyObject* gpd_name(GamepadObject*, int gamepad) {
    const char* name = in_range(gamepad, max_gamepads) ? GetGamepadName(gamepad) : "";
    if (name == nullptr) name = "";
    return PyUnicode_DecodeUTF8(name, static_cast<Py_ssize_t>(strnlen(name, max_name_length)), "replace");
}

template <bool (*Ask)(int gamepad, int button)>
bool gpd_button(GamepadObject*, int gamepad, int button) {
    return Ask(past_negative(gamepad, max_gamepads), past_negative(button, max_buttons));
}

int gpd_axis_count(GamepadObject*, int gamepad) {
    return in_range(gamepad, max_gamepads) ? GetGamepadAxisCount(gamepad) : 0;
}

float gpd_axis_movement(GamepadObject*, int gamepad, int axis) {
    return GetGamepadAxisMovement(past_negative(gamepad, max_gamepads), past_negative(axis, max_axes));
}

[[gnu::cold]] PyObject* unsafe_mapping(std::string_view line) {
    Ref text = steal(PyUnicode_DecodeUTF8(line.data(), static_cast<Py_ssize_t>(line.size()), "replace"));
    if (text) PyErr_Format(PyExc_ValueError, "set_mappings() argument 'mappings': malformed mapping %R", text.get());
    return nullptr;
}

// The parser reads only the first line of its text, so each line goes to raylib on its
// own, once every line has been checked. The result is raylib's: 1 when every line was
// taken, 0 when its table was full (or no window has been opened yet).
PyObject* gpd_set_mappings(GamepadObject*, Object mappings) {
    if (!PyUnicode_Check(mappings.obj)) {
        PyErr_Format(PyExc_TypeError, "set_mappings() argument 'mappings' must be str, not %.200s",
                     Py_TYPE(mappings.obj)->tp_name);
        return nullptr;
    }
    Py_ssize_t size;
    const char* text = PyUnicode_AsUTF8AndSize(mappings.obj, &size);
    if (text == nullptr) return nullptr;
    if (std::strlen(text) != static_cast<size_t>(size)) {
        PyErr_SetString(PyExc_ValueError, "set_mappings() argument 'mappings': embedded null character");
        return nullptr;
    }
    std::string_view all(text, static_cast<size_t>(size));
    std::string_view bad;
    if (!each_mapping_line(all, [&](std::string_view line) { return mapping_line_is_safe(line) || (bad = line, false); }))
        return unsafe_mapping(bad);
    int result = 1;
    std::string line_copy;
    each_mapping_line(all, [&](std::string_view line) {
        line_copy.assign(line);
        if (SetGamepadMappings(line_copy.c_str()) == 0) result = 0;
        return true;
    });
    return to_python(result);
}

// raylib's desktop platform has no vibration; it says so in its log.
void gpd_set_vibration(GamepadObject*, int gamepad, float left_motor, float right_motor, float duration) {
    if (in_range(gamepad, max_gamepads)) SetGamepadVibration(gamepad, left_motor, right_motor, duration);
}

constexpr FunctionDef gpd_methods[] = {
    method<any_thread_gated<gpd_available>>("available", "gamepad", Doc{"Whether the gamepad is connected (IsGamepadAvailable)."}),
    method<any_thread_gated<gpd_name>>("name", "gamepad", Doc{"The gamepad's internal name, \"\" when absent (GetGamepadName)."}),
    method<any_thread_gated<gpd_button<IsGamepadButtonPressed>>>("pressed", "gamepad, button",
                                               Doc{"Whether the button went down since the last frame (IsGamepadButtonPressed)."}),
    method<any_thread_gated<gpd_button<IsGamepadButtonDown>>>("down", "gamepad, button", Doc{"Whether the button is held down (IsGamepadButtonDown)."}),
    method<any_thread_gated<gpd_button<IsGamepadButtonReleased>>>("released", "gamepad, button",
                                                Doc{"Whether the button went up since the last frame (IsGamepadButtonReleased)."}),
    method<any_thread_gated<gpd_button<IsGamepadButtonUp>>>("up", "gamepad, button",
                                          Doc{"Whether the button of a connected gamepad is not held down (IsGamepadButtonUp)."}),
    method<any_thread_gated<gpd_axis_count>>("axis_count", "gamepad", Doc{"The number of axes of the gamepad, 0 when absent (GetGamepadAxisCount)."}),
    method<any_thread_gated<gpd_axis_movement>>("axis_movement", "gamepad, axis", Doc{"The axis position, -1.0 to 1.0 (GetGamepadAxisMovement)."}),
    method<any_thread_gated<gpd_set_mappings>>("set_mappings", "mappings",
                             Doc{"Adds SDL_GameControllerDB mapping lines; 1 when raylib took them all (SetGamepadMappings)."}),
    method<any_thread_gated<gpd_set_vibration>>("set_vibration", "gamepad, left_motor, right_motor, duration",
                              Doc{"Vibrates both motors for `duration` seconds where the platform can (SetGamepadVibration)."}),
};

// ---- properties

int gpd_get_last_button_pressed(GamepadObject*) { return GetGamepadButtonPressed(); }

PyGetSetDef gpd_properties[] = {
    property<any_thread_gated<gpd_get_last_button_pressed>>("last_button_pressed", "The last button pressed on any gamepad (GetGamepadButtonPressed)."),
    {},
};

// ---- module initialisation

// The one gamepad object is made here.
bool gpd_exec(PyObject*) {
    return define_singleton<GamepadObject>(gamepad_type, {
        .full_name = "pelkin.gamepad.gamepad.Gamepad",
        .class_name = "Gamepad",
        .doc = "raylib's gamepads, each named by its index; the one instance is `gamepad`.",
        .properties = gpd_properties,
        .methods = gpd_methods,
        .instance_name = "gamepad",
        .pickle_refusal = "the gamepad object cannot be pickled",
    });
}

const ModuleDef gpd_module = {
    .short_name = "gamepad",
    .full_name = "pelkin.gamepad.gamepad",
    .type_name = "pelkin.gamepad.gamepad.Gamepad",
    .source_file = __FILE__,
    .builtins = {},
    .exec = gpd_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_gamepad() { return pelkin::module_init(pelkin::gpd_module); }
