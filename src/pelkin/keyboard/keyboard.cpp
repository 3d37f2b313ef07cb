// Keyboard: raylib's keyboard as one device object. It holds nothing; every query asks
// raylib at the call, behind the graphics gate (end_drawing polls the keys while another
// thread may run). A key code outside raylib's key table (0 to 511) is a ValueError, as
// every enum value out of raylib's range is: raylib would answer false and hide the typo.
#include "_frame/frame.hpp"
#include <cstring>
#include <raylib.h>

namespace pelkin {
namespace {

struct KeyboardObject {
    PyObject_HEAD

    static inline PyTypeObject* type = nullptr;
};

PyTypeObject keyboard_type{};

// ---- Python-visible methods

// KEY_NULL (0) is in the table: raylib answers false for it.
using KeyCode = Bounded<int, 0, 511>;

template <bool (*Ask)(int key)>
bool kbd_key(KeyboardObject*, KeyCode key) {
    return Ask(key.value);
}

int kbd_key_pressed(KeyboardObject*) { return GetKeyPressed(); }
int kbd_char_pressed(KeyboardObject*) { return GetCharPressed(); }

// A layout's name is UTF-8 from the platform; bytes that are not are replaced, not refused.
PyObject* kbd_key_name(KeyboardObject*, KeyCode key) {
    const char* name = GetKeyName(key.value);
    if (name == nullptr) name = "";
    return PyUnicode_DecodeUTF8(name, static_cast<Py_ssize_t>(std::strlen(name)), "replace");
}

constexpr FunctionDef kbd_methods[] = {
    method<any_thread_gated<kbd_key<IsKeyPressed>>>("pressed", "key", Doc{"Whether the key went down since the last frame (IsKeyPressed)."}),
    method<any_thread_gated<kbd_key<IsKeyPressedRepeat>>>("pressed_repeat", "key", Doc{"Whether the key repeated since the last frame (IsKeyPressedRepeat)."}),
    method<any_thread_gated<kbd_key<IsKeyDown>>>("down", "key", Doc{"Whether the key is held down (IsKeyDown)."}),
    method<any_thread_gated<kbd_key<IsKeyReleased>>>("released", "key", Doc{"Whether the key went up since the last frame (IsKeyReleased)."}),
    method<any_thread_gated<kbd_key<IsKeyUp>>>("up", "key", Doc{"Whether the key is not held down (IsKeyUp)."}),
    method<any_thread_gated<kbd_key_pressed>>("key_pressed", "", Doc{"Takes the next key code from this frame's queue, 0 when empty (GetKeyPressed)."}),
    method<any_thread_gated<kbd_char_pressed>>("char_pressed", "",
                             Doc{"Takes the next Unicode code point from this frame's queue, 0 when empty (GetCharPressed)."}),
    method<any_thread_gated<kbd_key_name>>("key_name", "key", Doc{"The key's name in the current layout, \"\" where unsupported (GetKeyName)."}),
};

// ---- module initialisation

// The one keyboard is made here.
bool kbd_exec(PyObject*) {
    return define_singleton<KeyboardObject>(keyboard_type, {
        .full_name = "pelkin.keyboard.keyboard.Keyboard",
        .class_name = "Keyboard",
        .doc = "raylib's keyboard; its one instance is `keyboard`.",
        .properties = nullptr,
        .methods = kbd_methods,
        .instance_name = "keyboard",
        .pickle_refusal = "the keyboard cannot be pickled",
    });
}

const ModuleDef kbd_module = {
    .short_name = "keyboard",
    .full_name = "pelkin.keyboard.keyboard",
    .type_name = "pelkin.keyboard.keyboard.Keyboard",
    .source_file = __FILE__,
    .builtins = {},
    .exec = kbd_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_keyboard() { return pelkin::module_init(pelkin::kbd_module); }
