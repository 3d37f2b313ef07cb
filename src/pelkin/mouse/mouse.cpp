// Mouse: the mouse as an input device. Queries ask raylib at each call; the cursor,
// offset and scale are also remembered by the object that set them, which holds
// shared references to the Vector2 objects it was given.
#include "vector2/vector2.hpp"
#include <cstddef>

namespace pelkin {
namespace {

struct MouseObject;

// Native entry points that sibling modules call through MouseObject::table. Each passes
// skip_dispatch to find_override and runs a found Python override of the same-named method instead
// of its own code.
struct MouseTable {
    int (*pressed)(MouseObject* self, int button, int skip_dispatch);
    int (*released)(MouseObject* self, int button, int skip_dispatch);
    int (*down)(MouseObject* self, int button, int skip_dispatch);
    int (*up)(MouseObject* self, int button, int skip_dispatch);
    void (*set_offset)(MouseObject* self, int x, int y, int skip_dispatch);
    void (*set_scale)(MouseObject* self, float x, float y, int skip_dispatch);
};

struct MouseObject {
    PyObject_HEAD
    const MouseTable* vtab;
    // The cursor last set through `cursor` or unpickling; raylib is never asked for it.
    int _cursor;
    // Offset and scale as last stored, a Vector2 or None: `offset` and `scale` return these, not
    // raylib's current values.
    PyObject* _offset;
    PyObject* _scale;

    static inline PyTypeObject* type = nullptr;
    static inline const MouseTable* table = nullptr;
    // The reference fields, in the order the pickling state stores them after the cursor.
    static constexpr auto object_fields() { return std::array{&MouseObject::_offset, &MouseObject::_scale}; }
};

// The layouts that sibling modules compile against.
static_assert(offsetof(MouseObject, vtab) == sizeof(PyObject));
// Siblings call through the table by slot position, so its size is pinned to six pointers.
static_assert(sizeof(MouseTable) == 6 * sizeof(void*));
// Vector2's layout is relied on here too: an object header, a pointer and two floats.
static_assert(sizeof(Vector2Object) == sizeof(PyObject) + sizeof(void*) + 2 * sizeof(float));

PyTypeObject mouse_type{};
MouseTable mouse_table{};
// Set once in mou_exec; the lookups go through them so a subclass's own x and y are read.
PyObject* mou_name_x = nullptr;  // interned, for the attribute lookups of the setters
PyObject* mou_name_y = nullptr;

PyObject* as_object(MouseObject* self) { return reinterpret_cast<PyObject*>(self); }

PyObject* mou_new_vector(Vector2 v) { return Vector2Object::table->new_(v.x, v.y); }

// Button queries: one family, told apart by the raylib function that answers.
struct ButtonQuery {
    const char* name;
    bool (*ask)(int button);
};

// Indexes 0 to 3 are the B of mou_button and mou_button_slot, and map to the table's pressed,
// released, down and up.
constexpr ButtonQuery mou_buttons[] = {
    {"pressed", IsMouseButtonPressed},
    {"released", IsMouseButtonReleased},
    {"down", IsMouseButtonDown},
    {"up", IsMouseButtonUp},
};

template <int B>
bool mou_button(MouseObject*, int button) {
    return mou_buttons[B].ask(button);
}

// The declared form, behind the graphics gate; the override check compares against it.
template <int B>
constexpr auto mou_button_gated = any_thread_gated<mou_button<B>>;

// The remembered settings whose native setters take two numbers.
template <class N, void (*Set)(N, N), PyObject* MouseObject::*Field, const char* Name>
struct Setting {
    using Number = N;
    static constexpr const char* name = Name;
    static constexpr PyObject* MouseObject::*field = Field;
    // Returns false without touching raylib when the graphics lock cannot be taken.
    static bool apply(N x, N y) {
        AnyThreadLock lock;
        if (!lock) return false;
        Set(x, y);
        return true;
    }
};

constexpr char set_offset_name[] = "set_offset";
constexpr char set_scale_name[] = "set_scale";
using OffsetSetting = Setting<int, SetMouseOffset, &MouseObject::_offset, set_offset_name>;
using ScaleSetting = Setting<float, SetMouseScale, &MouseObject::_scale, set_scale_name>;

// The field changes only once the new Vector2 exists, and raylib only after the field.
template <class S>
bool mou_store_then_apply(MouseObject* self, typename S::Number x, typename S::Number y) {
    // Vector2's new_ takes doubles; int offsets and float scales are widened.
    PyObject* value = Vector2Object::table->new_(static_cast<double>(x), static_cast<double>(y));
    if (value == nullptr) return false;
    // If the lock then fails, the new Vector2 stays stored while raylib keeps its old setting.
    replace_field(self->*S::field, value);
    return S::apply(x, y);
}

template <class S>
Status mou_set(MouseObject* self, typename S::Number x, typename S::Number y) {
    // The Python-visible form, and the native form find_override compares against.
    return mou_store_then_apply<S>(self, x, y) ? Status::ok : Status::error;
}

// Reads `x` and `y` by ordinary attribute lookup, so a subclass of Vector2 that
// redefines them is honoured.
template <class N>
bool mou_read_components(PyObject* value, N& x, N& y) {
    // y is looked up only after x has converted, so a failing x leaves y unread.
    Ref rx = steal(PyObject_GetAttr(value, mou_name_x));
    if (!rx || !Converter<N>::convert(rx.get(), x)) return false;
    Ref ry = steal(PyObject_GetAttr(value, mou_name_y));
    return ry && Converter<N>::convert(ry.get(), y);
}

// ---- native slots

[[gnu::cold]] int mou_call_button_override(PyObject* override, int button) {
    // Returns 0 both for a false result and on error; the caller tells them apart only by the
    // pending exception.
    Ref arg = steal(to_python(button));
    if (!arg) return 0;
    Ref result = steal(PyObject_CallOneArg(override, arg.get()));
    bool truth = false;
    if (!result || !to_truth(result.get(), truth)) return 0;
    return truth;
}

template <int B>
int mou_button_slot(MouseObject* self, int button, int skip_dispatch) {
    Ref found;
    switch (find_override(as_object(self), skip_dispatch, mou_buttons[B].name, entry_point<mou_button_gated<B>>,
                          found)) {
    // No override: raylib answers under the lock, and 0 also stands for a lock that could not be
    // taken.
    case Override::none: {
        AnyThreadLock lock;
        return lock ? mou_buttons[B].ask(button) : 0;
    }
    case Override::error: return 0;
    case Override::found: break;
    }
    return mou_call_button_override(found.get(), button);
}

// An override's result is discarded; the stored field and raylib are left alone.
template <class S>
void mou_set_slot(MouseObject* self, typename S::Number x, typename S::Number y, int skip_dispatch) {
    Ref found;
    switch (find_override(as_object(self), skip_dispatch, S::name, entry_point<mou_set<S>>, found)) {
    // The native result is dropped; a failure leaves its exception set for the native caller.
    case Override::none: mou_store_then_apply<S>(self, x, y); return;
    case Override::error: return;
    case Override::found: break;
    }
    Ref px = steal(to_python(x));
    if (!px) return;
    Ref py = steal(to_python(y));
    if (!py) return;
    // An exception raised by the override is left set for the native caller.
    Ref result = steal(PyObject_CallFunctionObjArgs(found.get(), px.get(), py.get(), nullptr));
}

// ---- Python-visible methods

constexpr FunctionDef mou_methods[] = {
    method<mou_button_gated<0>>("pressed", "button"),
    method<mou_button_gated<1>>("released", "button"),
    method<mou_button_gated<2>>("down", "button"),
    method<mou_button_gated<3>>("up", "button"),
    method<mou_set<OffsetSetting>>("set_offset", "x, y"),
    method<mou_set<ScaleSetting>>("set_scale", "x, y"),
};

// Reports positional arguments first; keyword arguments are named only when no positional ones
// were given.
[[gnu::cold]] int mou_init_refused(PyObject* args, PyObject* kwargs) {
    if (PyTuple_GET_SIZE(args) != 0)
        PyErr_Format(PyExc_TypeError, "__init__() takes exactly 0 positional arguments (%zd given)",
                     PyTuple_GET_SIZE(args));
    else
        PyErr_Format(PyExc_TypeError, "__init__() takes no keyword arguments (%zd given)", PyDict_GET_SIZE(kwargs));
    add_traceback("pelkin.mouse.mouse.Mouse.__init__", __LINE__);
    return -1;
}

// No raylib call: a new Mouse records the defaults without resetting raylib's settings.
int mou_init(PyObject* obj, PyObject* args, PyObject* kwargs) {
    // kwargs may be null when no keywords were passed.
    if (PyTuple_GET_SIZE(args) != 0 || (kwargs != nullptr && PyDict_GET_SIZE(kwargs) != 0))
        return mou_init_refused(args, kwargs);
    auto* self = reinterpret_cast<MouseObject*>(obj);
    // Each new Vector2 replaces its field at once, so a failure building the scale leaves the new
    // offset stored.
    self->_cursor = 0;
    PyObject* offset = Vector2Object::table->new_(0.0, 0.0);
    if (offset == nullptr) return -1;
    replace_field(self->_offset, offset);
    PyObject* scale = Vector2Object::table->new_(1.0, 1.0);
    if (scale == nullptr) return -1;
    replace_field(self->_scale, scale);
    return 0;
}

// ---- properties

template <class S>
PyObject* mou_get_setting(MouseObject* self) {
    // A new reference to the stored object, which may be None after an assignment or unpickling.
    return Py_NewRef(self->*S::field);
}

// Store first: a value whose components fail to convert stays stored, raylib uncalled.
template <class S>
Status mou_put_setting(MouseObject* self, InstOrNone<Vector2Object> value) {
    // Assigning None, which InstOrNone admits, stores None and then fails at the lookup of x.
    replace_field(self->*S::field, Py_NewRef(value.obj));
    typename S::Number x, y;
    if (!mou_read_components(value.obj, x, y)) return Status::error;
    return S::apply(x, y) ? Status::ok : Status::error;
}

template <auto Read>
auto mou_ask(MouseObject*) {
    // Wraps a raylib getter taking no arguments; the properties add the any_thread_gated gate.
    return Read();
}

template <Vector2 (*Read)()>
PyObject* mou_ask_vector(MouseObject*) {
    return mou_new_vector(Read());
}

int mou_get_cursor(MouseObject* self) { return self->_cursor; }

// raylib 6.0 (RGFW) dereferences its window in SetMouseCursor and SetMousePosition,
// so without an open window they are skipped; the stored cursor still changes.
Status mou_set_cursor(MouseObject* self, int value) {
    // The field is written before the lock is taken, so it changes even when the lock fails.
    self->_cursor = value;
    AnyThreadLock lock;
    if (!lock) return Status::error;
    if (IsWindowReady()) SetMouseCursor(value);
    return Status::ok;
}

Status mou_set_position(MouseObject*, InstOrNone<Vector2Object> pos) {
    int x, y;
    // The components are read before the lock, so a bad value never reaches raylib; the position
    // is not remembered.
    if (!mou_read_components(pos.obj, x, y)) return Status::error;
    AnyThreadLock lock;
    if (!lock) return Status::error;
    if (IsWindowReady()) SetMousePosition(x, y);
    return Status::ok;
}

// offset, scale and cursor return the remembered fields; every other property asks raylib on each
// read.
PyGetSetDef mou_properties[] = {
    property<mou_get_setting<OffsetSetting>, mou_put_setting<OffsetSetting>>("offset"),
    property<mou_get_setting<ScaleSetting>, mou_put_setting<ScaleSetting>>("scale"),
    property<any_thread_gated<mou_ask<GetMouseWheelMove>>>("wheel_move"),
    property<any_thread_gated<mou_ask_vector<GetMouseWheelMoveV>>>("wheel_move_vec"),
    property<mou_get_cursor, mou_set_cursor>("cursor"),
    property<any_thread_gated<mou_ask<GetMouseX>>>("x"),
    property<any_thread_gated<mou_ask<GetMouseY>>>("y"),
    property<any_thread_gated<mou_ask_vector<GetMousePosition>>, mou_set_position>("position"),
    property<any_thread_gated<mou_ask_vector<GetMouseDelta>>>("delta"),
    {},
};

// ---- pickling

PyObject* mou_get_fields(PyObject* obj) {
    auto* self = reinterpret_cast<MouseObject*>(obj);
    // State is (cursor, offset, scale) in field_names order; "O" adds a reference for the tuple.
    return Py_BuildValue("(iOO)", self->_cursor, self->_offset, self->_scale);
}

bool mou_has_object_fields(PyObject* obj) {
    auto* self = reinterpret_cast<MouseObject*>(obj);
    // Reports reference fields when at least one of them is not None.
    return self->_offset != Py_None || self->_scale != Py_None;
}

// Fields are assigned in order; a failing item leaves the earlier ones assigned.
bool mou_set_fields(PyObject* obj, PyObject* state) {
    auto* self = reinterpret_cast<MouseObject*>(obj);
    int cursor;
    // Relies on state holding at least three items, read with PyTuple_GET_ITEM.
    if (!to_int(PyTuple_GET_ITEM(state, 0), cursor)) return false;
    self->_cursor = cursor;
    Py_ssize_t at = 1;
    // Items 1 and 2 go to _offset and _scale in object_fields order; each must be a Vector2 (or
    // subclass) or None.
    for (auto field : MouseObject::object_fields()) {
        PyObject* value = PyTuple_GET_ITEM(state, at++);
        if (value != Py_None && !is_instance<Vector2Object>(value)) {
            argument_type_error(Vector2Object::type->tp_name, value);
            return false;
        }
        replace_field(self->*field, Py_NewRef(value));
    }
    return true;
}

const PickleForm mou_pickle = {
    .type = &mouse_type,
    .class_name = "Mouse",
    .field_names = "_cursor _offset _scale",
    .nfields = 3,
    .get_fields = mou_get_fields,
    .has_object_fields = mou_has_object_fields,
    .set_fields = mou_set_fields,
};

// ---- module initialisation

bool mou_exec(PyObject*) {
    // Interned before any setter or property can use them.
    mou_name_x = PyUnicode_InternFromString("x");
    mou_name_y = PyUnicode_InternFromString("y");
    if (mou_name_x == nullptr || mou_name_y == nullptr) return false;

    // Slot order matches mou_buttons.
    mouse_table.pressed = mou_button_slot<0>;
    mouse_table.released = mou_button_slot<1>;
    mouse_table.down = mou_button_slot<2>;
    mouse_table.up = mou_button_slot<3>;
    mouse_table.set_offset = mou_set_slot<OffsetSetting>;
    mouse_table.set_scale = mou_set_slot<ScaleSetting>;
    MouseObject::table = &mouse_table;
    // Py_TPFLAGS_BASETYPE lets Python subclass Mouse, so the slots' override lookups can find
    // something.
    define_type<MouseObject>(mouse_type, "pelkin.mouse.mouse.Mouse", Py_TPFLAGS_BASETYPE);
    mouse_type.tp_init = mou_init;
    mouse_type.tp_getset = mou_properties;
    // Vector2 is imported after the type is bound but before the instance below is made.
    if (!ready_and_bind_type(mouse_type, "Mouse", &mouse_table, "Mouse()\n--\n\n") || !install_pickle_form(mou_pickle) ||
        !import_sibling<Vector2Object>("pelkin.vector2.vector2", "Vector2") ||
        !install_methods(mouse_type, "Mouse", mou_methods))
        return false;
    // Runs __init__, which needs Vector2's `new` slot fetched above.
    Ref mouse = steal(PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&mouse_type)));
    // The module exposes one ready-made instance as `mouse`.
    return mouse && bind("mouse", mouse.get()) && install_unpickle_function();
}

const ModuleDef mou_module = {
    .short_name = "mouse",
    .full_name = "pelkin.mouse.mouse",
    .type_name = "pelkin.mouse.mouse.Mouse",
    .source_file = __FILE__,
    .builtins = {},
    .exec = mou_exec,
    .publish_stubs = false,
};

}  // namespace
}  // namespace pelkin

// Python's entry point for pelkin.mouse.mouse.
PyMODINIT_FUNC PyInit_mouse() { return pelkin::module_init(pelkin::mou_module); }
