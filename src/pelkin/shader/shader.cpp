// Shader: a GPU program of a vertex and a fragment stage. A Shader owns its program and
// its location table, and releases them on unload() and at destruction, the program into
// the window that made it only. raylib answers a stage that does not compile or link
// with its own default shader; here that answer is an empty Shader (valid False), which
// draws, as raylib's answer would, with the default shader. Shader.load(None, None) is
// raylib's default shader itself: raylib owns it, and it is never released here.
#include "shader/shader.hpp"
#include "shader/glsl_macros.hpp"
#include "_frame/context.hpp"
#include "_frame/file.hpp"
#include "_frame/record_array.hpp"
#include "matrix/matrix.hpp"
#include "texture/texture.hpp"
#include <rlgl.h>
#include <cstring>
#include <memory>
#include <vector>

namespace pelkin {
namespace {

PyTypeObject shader_type{};
ShaderTable shader_table{};

// The program raylib draws with since begin_shader_mode, and its window session: raylib
// keeps reading that shader's location table while it draws, so a release of the active
// shader first returns raylib to its default one.
unsigned active_id = 0;
unsigned active_session = 0;

// ShaderUniformDataType: the number of 4-byte elements of one value and their kind.
enum class Element { f32, i32, u32 };
struct UniformShape {
    int components;
    Element kind;
    const char* name;
};
constexpr UniformShape uniform_shapes[] = {
    {1, Element::f32, "Float"}, {2, Element::f32, "Vec2"},  {3, Element::f32, "Vec3"},  {4, Element::f32, "Vec4"},
    {1, Element::i32, "Int"},   {2, Element::i32, "Ivec2"}, {3, Element::i32, "Ivec3"}, {4, Element::i32, "Ivec4"},
    {1, Element::u32, "Uint"},  {2, Element::u32, "Uivec2"}, {3, Element::u32, "Uivec3"}, {4, Element::u32, "Uivec4"},
    {1, Element::i32, "Sampler2d"},
};
constexpr int uniform_type_count = static_cast<int>(std::size(uniform_shapes));

// A ShaderUniformDataType argument, range-checked: raylib only logs an unknown one, but
// the value's size is read from it.
struct UniformType {
    int value;
};

// GLSL source given as str, or None for raylib's default stage.
struct CodeOrNone {
    Ref encoded;  // null for None
};

// A location-table index of raylib's (ShaderLocationIndex).
struct LocationIndex {
    int value;
};

}  // namespace

template <> struct Converter<UniformType> {
    static bool convert(PyObject* o, UniformType& out) {
        if (!to_int(o, out.value)) return false;
        if (out.value >= 0 && out.value < uniform_type_count) [[likely]] return true;
        PyErr_Format(PyExc_ValueError, "must be a ShaderUniformDataType (0 to %d), not %d", uniform_type_count - 1,
                     out.value);
        return false;
    }
};

template <> struct Converter<LocationIndex> {
    static bool convert(PyObject* o, LocationIndex& out) {
        if (!to_int(o, out.value)) return false;
        if (out.value >= 0 && out.value < RL_MAX_SHADER_LOCATIONS) [[likely]] return true;
        PyErr_Format(PyExc_ValueError, "must be a ShaderLocationIndex (0 to %d), not %d", RL_MAX_SHADER_LOCATIONS - 1,
                     out.value);
        return false;
    }
};

// raylib reads the code as a C string: a NUL inside would cut it short there.
template <> struct Converter<CodeOrNone> {
    static bool convert(PyObject* o, CodeOrNone& out) {
        if (o == Py_None) return true;
        if (!PyUnicode_Check(o)) return argument_type_error("str or None", o), false;
        Py_ssize_t size;
        const char* utf8 = PyUnicode_AsUTF8AndSize(o, &size);
        if (utf8 == nullptr) return false;
        if (static_cast<size_t>(size) != std::strlen(utf8)) {
            PyErr_SetString(PyExc_ValueError, "embedded null character");
            return false;
        }
        out.encoded = steal(PyBytes_FromStringAndSize(utf8, size));
        return static_cast<bool>(out.encoded);
    }
};

namespace {

// Record helpers.

bool is_active(const Shader& raw, unsigned session) {
    return raw.id != 0 && raw.id == active_id && session == active_session;
}

// Run in the open window that made the shader, on its thread.
void unload_in_session(Shader raw) {
    if (is_active(raw, current_session())) {
        EndShaderMode();
        active_id = 0;
    }
    UnloadShader(raw);
}

void free_locations(Shader raw) { MemFree(raw.locs); }

// The program goes into its own window only; the location table is this process's
// memory whatever became of the window. The record is forgotten either way.
void release_once(ShaderObject* self) {
    Shader raw = self->_raw;
    unsigned session = self->_context;
    bool shared = self->_shared;
    self->_raw = Shader{};
    self->_context = 0;
    self->_shared = false;
    if (shared || raw.locs == nullptr) return;
    if (session != 0 && session == current_session()) {
        release_gpu_once(raw, session, unload_in_session, free_locations);
        return;
    }
    free_locations(raw);
}

// Native slots.

// Takes ownership of the record, also when the object cannot be made.
PyObject* sh_new(Shader raw, unsigned session, bool shared) {
    ShaderObject* self = make<ShaderObject>();
    if (self == nullptr) {
        PyObject* pending = PyErr_GetRaisedException();
        ShaderObject doomed{};
        doomed._raw = raw;
        doomed._context = session;
        doomed._shared = shared;
        release_once(&doomed);
        PyErr_SetRaisedException(pending);
        return nullptr;
    }
    self->_raw = raw;
    self->_context = session;
    self->_shared = shared;
    return reinterpret_cast<PyObject*>(self);
}

constexpr char shader_refused[] =
    "Shader() takes no arguments: use Shader.load(vs_path, fs_path) or "
    "Shader.load_from_memory(vs_code, fs_code)";

// Compiles and links in the open window; without one nothing is made (raylib would
// reach GL entry points not loaded yet). Runs behind the graphics gate.
PyObject* sh_from_code(const char* vs_code, const char* fs_code) {
    unsigned session = current_session();
    if (session == 0) return sh_new(Shader{}, 0, false);
    // The driver would expand such macros until memory runs out: it fails as a stage
    // that does not compile.
    if (!glsl::expands_within_budget(vs_code) || !glsl::expands_within_budget(fs_code)) {
        TraceLog(LOG_WARNING, "SHADER: the source's macros expand past %zu tokens; not compiled",
                 glsl::expansion_budget);
        return sh_new(Shader{}, 0, false);
    }
    Shader raw = LoadShaderFromMemory(vs_code, fs_code);
    bool shared = raw.id == rlGetShaderIdDefault();
    bool asked_default = vs_code == nullptr && fs_code == nullptr;
    if (raw.id == 0 || (shared && !asked_default)) {
        // A stage did not compile (id 0, a table of its own) or the program did not link
        // (raylib's default shader in its place).
        if (!shared) UnloadShader(raw);
        return sh_new(Shader{}, 0, false);
    }
    return sh_new(raw, session, shared);
}

using FileText = std::unique_ptr<char, decltype(&UnloadFileText)>;

// A named file raylib cannot read gives an empty Shader, rather than raylib's default
// stage in its place.
bool read_stage(const NoneOr<Path>& path, FileText& text) {
    if (!path.given) return true;
    const char* name = path.value.c_str();
    if (!readable_by_raylib(name)) return false;
    text.reset(LoadFileText(name));
    return text != nullptr;
}

const char* code_of(const CodeOrNone& code) {
    return code.encoded ? PyBytes_AS_STRING(code.encoded.get()) : nullptr;
}

// Uniform values: a number, a sequence of numbers (flat, or one sequence per value), or a
// buffer of 4-byte elements, checked against the uniform type and count.
class UniformData {
public:
    const void* data() const { return view_.size() > 0 || !items_.empty() ? pointer_ : nullptr; }

    bool read(const char* function, const char* parameter, PyObject* value, int type, int count) {
        const UniformShape& shape = uniform_shapes[type];
        long long total = static_cast<long long>(shape.components) * count;
        if (PyObject_CheckBuffer(value)) return read_buffer(function, parameter, value, shape, total);
        if (total == 1 && PyNumber_Check(value) && !PySequence_Check(value)) {
            items_.resize(1);
            pointer_ = items_.data();
            return read_element(function, parameter, value, shape.kind, items_[0]);
        }
        if (!PySequence_Check(value) || PyUnicode_Check(value)) {
            if (total == 1)
                PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be a number, a sequence or a buffer, not %.200s",
                             function, parameter, Py_TYPE(value)->tp_name);
            else
                PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be a sequence of %lld numbers or a buffer, "
                             "not %.200s", function, parameter, total, Py_TYPE(value)->tp_name);
            return false;
        }
        SequenceItems items;
        if (!items.open(value, "value must be a sequence")) return false;
        Py_ssize_t n = items.size();
        bool nested = shape.components > 1 && n == count && n != total;
        if (n != total && !nested) return length_error(function, parameter, shape, count, n), false;
        items_.resize(static_cast<size_t>(total));
        pointer_ = items_.data();
        if (!nested)
            return items.each([&](Py_ssize_t i, PyObject* item) {
                return read_element(function, parameter, item, shape.kind, items_[static_cast<size_t>(i)]);
            });
        return items.each([&](Py_ssize_t i, PyObject* item) {
            SequenceItems inner;
            if (!inner.open(item, "each value must be a sequence")) return false;
            if (inner.size() != shape.components) return length_error(function, parameter, shape, 1, inner.size()), false;
            return inner.each([&](Py_ssize_t c, PyObject* element) {
                return read_element(function, parameter, element, shape.kind,
                                    items_[static_cast<size_t>(i * shape.components + c)]);
            });
        });
    }

private:
    BufferView view_;
    std::vector<uint32_t> items_;
    const void* pointer_ = nullptr;

    static bool read_element(const char* function, const char* parameter, PyObject* o, Element kind, uint32_t& out) {
        bool ok;
        if (kind == Element::f32) {
            float f;
            ok = to_float(o, f);
            std::memcpy(&out, &f, sizeof f);
        } else {
            long long v;
            ok = to_long(o, v);
            long long lo = kind == Element::i32 ? INT32_MIN : 0, hi = kind == Element::i32 ? INT32_MAX : UINT32_MAX;
            if (ok && (v < lo || v > hi)) {
                PyErr_Format(PyExc_OverflowError, "%lld is out of range %lld to %lld", v, lo, hi);
                ok = false;
            }
            out = static_cast<uint32_t>(v);
        }
        if (!ok) name_failed_argument(function, parameter);
        return ok;
    }

    [[gnu::cold]] static void length_error(const char* function, const char* parameter, const UniformShape& shape, int count,
                                           Py_ssize_t got) {
        PyErr_Format(PyExc_ValueError, "%s() argument '%s': %d %s value%s take%s %lld numbers, not %zd", function, parameter,
                     count, shape.name, count == 1 ? "" : "s", count == 1 ? "s" : "",
                     static_cast<long long>(shape.components) * count, got);
    }

    // Raw bytes are taken as they are; a typed buffer must hold the uniform's element type.
    bool read_buffer(const char* function, const char* parameter, PyObject* value, const UniformShape& shape, long long total) {
        if (PyObject_GetBuffer(value, view_.get(), PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) < 0) return false;
        const char* format = view_.get()->format;
        char code = shape.kind == Element::f32 ? 'f' : shape.kind == Element::i32 ? 'i' : 'I';
        bool raw = format == nullptr || buffer_format_is(format, 'B') || buffer_format_is(format, 'b') ||
                   buffer_format_is(format, 'c');
        if (!raw && !buffer_format_is(format, code)) {
            PyErr_Format(PyExc_TypeError, "%s() argument '%s': uniform type %s takes a buffer of '%c' or raw bytes, "
                         "not of '%s'", function, parameter, shape.name, code, format);
            return false;
        }
        long long needed = total * 4;
        if (view_.size() < needed) {
            PyErr_Format(PyExc_ValueError, "%s() argument '%s': the buffer holds %zd bytes, %lld needed", function, parameter,
                         view_.size(), needed);
            return false;
        }
        pointer_ = view_.data();
        return true;
    }
};

// Python-visible methods.

PyObject* sh_load(const NoneOr<Path>& vs_path, const NoneOr<Path>& fs_path) {
    FileText vs(nullptr, UnloadFileText), fs(nullptr, UnloadFileText);
    if (!read_stage(vs_path, vs) || !read_stage(fs_path, fs)) return sh_new(Shader{}, 0, false);
    return sh_from_code(vs.get(), fs.get());
}

PyObject* sh_load_from_memory(const CodeOrNone& vs_code, const CodeOrNone& fs_code) {
    return sh_from_code(code_of(vs_code), code_of(fs_code));
}

void sh_unload(ShaderObject* self) { release_once(self); }

// Names are looked up in the shader's own program only; anything else has none (-1).
template <int (*Get)(Shader, const char*)>
int sh_location(ShaderObject* self, const CodeOrNone& name) {
    if (!name.encoded || !shader_usable(self)) return -1;
    return Get(self->_raw, PyBytes_AS_STRING(name.encoded.get()));
}

// A location of -1 is GL's "no such uniform" and sets nothing, as do the locations of a
// shader that is not usable now; the value is checked either way.
Status sh_set_value(ShaderObject* self, int location, Object value, UniformType type) {
    UniformData data;
    if (!data.read("Shader.set_value", "value", value.obj, type.value, 1)) return Status::error;
    if (location >= 0 && shader_usable(self)) SetShaderValue(self->_raw, location, data.data(), type.value);
    return Status::ok;
}

Status sh_set_value_v(ShaderObject* self, int location, Object values, UniformType type, int count) {
    if (count < 0) {
        PyErr_Format(PyExc_ValueError, "Shader.set_value_v() argument 'count' must not be negative, not %d", count);
        return Status::error;
    }
    UniformData data;
    if (!data.read("Shader.set_value_v", "values", values.obj, type.value, count)) return Status::error;
    if (location >= 0 && count > 0 && shader_usable(self))
        SetShaderValueV(self->_raw, location, data.data(), type.value, count);
    return Status::ok;
}

void sh_set_value_matrix(ShaderObject* self, int location, ::Matrix matrix) {
    if (location >= 0 && shader_usable(self)) SetShaderValueMatrix(self->_raw, location, matrix);
}

// A texture of another window, a released view or a renderbuffer names nothing, or
// another texture, here.
void sh_set_value_texture(ShaderObject* self, int location, Inst<TextureObject> texture) {
    const TextureObject* tex = texture.obj;
    if (location >= 0 && shader_usable(self) && tex->_raw.id != 0 && texture_drawable(tex))
        SetShaderValueTexture(self->_raw, location, tex->_raw);
}

void sh_set_loc(ShaderObject* self, LocationIndex index, int location) {
    if (shader_usable(self)) self->_raw.locs[index.value] = location;
}

// Properties.

bool sh_get_valid(ShaderObject* self) { return shader_usable(self) && IsShaderValid(self->_raw); }

unsigned sh_get_id(ShaderObject* self) { return self->_raw.id; }

// The location table, all -1 (no location) for a shader that is not usable now.
PyObject* sh_get_locs(ShaderObject* self) {
    bool usable = shader_usable(self);
    Ref locs = steal(PyTuple_New(RL_MAX_SHADER_LOCATIONS));
    if (!locs) return nullptr;
    for (int i = 0; i < RL_MAX_SHADER_LOCATIONS; ++i) {
        PyObject* n = PyLong_FromLong(usable ? self->_raw.locs[i] : -1);
        if (n == nullptr) return nullptr;
        PyTuple_SET_ITEM(locs.get(), i, n);
    }
    return locs.release();
}

// Module functions.

// A shader that is not usable now draws with the default shader, as raylib draws with it
// in place of a shader that failed to load.
void rl_begin_shader_mode(Inst<ShaderObject> shader) {
    const ShaderObject* self = shader.obj;
    if (shader_usable(self)) {
        BeginShaderMode(self->_raw);
        active_id = self->_raw.id;
        active_session = self->_context;
    } else {
        EndShaderMode();
        active_id = 0;
    }
}

void rl_end_shader_mode() {
    EndShaderMode();
    active_id = 0;
}

// The type object and its tables.

PyGetSetDef sh_properties[] = {
    property<any_thread_gated<sh_get_valid>>("valid", "Whether the shader is loaded in the open window (IsShaderValid)."),
    property<sh_get_id>("id", "The GL program name, 0 when not loaded."),
    property<any_thread_gated<sh_get_locs>>("locs", "The location table, indexed by ShaderLocationIndex (-1: none)."),
    {},
};

constexpr FunctionDef sh_methods[] = {
    static_method<gated<sh_load>>("load", "vs_path, fs_path",
                                  Doc{"Loads a shader from GLSL files; None takes raylib's default stage (LoadShader)."}),
    static_method<gated<sh_load_from_memory>>(
        "load_from_memory", "vs_code, fs_code",
        Doc{"Loads a shader from GLSL code; None takes raylib's default stage (LoadShaderFromMemory)."}),
    method<any_thread_gated<sh_unload>>("unload", "", Doc{"Releases the shader's program (UnloadShader)."}),
    method<gated<sh_location<GetShaderLocation>>>("get_location", "uniform_name",
                                                  Doc{"A uniform's location, -1 for none (GetShaderLocation)."}),
    method<gated<sh_location<GetShaderLocationAttrib>>>(
        "get_location_attrib", "attrib_name", Doc{"A vertex attribute's location, -1 for none (GetShaderLocationAttrib)."}),
    method<gated<sh_set_value>>("set_value", "location, value, uniform_type",
                                Doc{"Sets a uniform from a number, sequence or buffer (SetShaderValue)."}),
    method<gated<sh_set_value_v>>("set_value_v", "location, values, uniform_type, count",
                                  Doc{"Sets a uniform array of count values (SetShaderValueV)."}),
    method<gated<sh_set_value_matrix>>("set_value_matrix", "location, matrix",
                                       Doc{"Sets a mat4 uniform (SetShaderValueMatrix)."}),
    method<gated<sh_set_value_texture>>("set_value_texture", "location, texture",
                                        Doc{"Sets a sampler2D uniform to a texture (SetShaderValueTexture)."}),
    method<gated<sh_set_loc>>("set_loc", "index, location",
                              Doc{"Sets an entry of the location table (shader.locs[index] = location in C)."}),
};

constexpr FunctionDef sh_functions[] = {
    function<on_window<rl_begin_shader_mode>>("begin_shader_mode", "shader",
                                              "Draws with a shader from here on (BeginShaderMode)."),
    function<on_window<rl_end_shader_mode>>("end_shader_mode", "", "Draws with the default shader again (EndShaderMode)."),
    context<on_window<rl_begin_shader_mode>, on_window<rl_end_shader_mode>>(
        "shader_mode", "shader", "A with block between begin_shader_mode and end_shader_mode."),
};

// Module initialisation.

bool sh_exec(PyObject*) {
    shader_table.new_ = [](Shader record, unsigned session) { return sh_new(record, session, false); };
    ShaderObject::table = &shader_table;
    define_type<ShaderObject, release_once>(shader_type, "pelkin.shader.shader.Shader", Py_TPFLAGS_BASETYPE);
    shader_type.tp_new = tp_new_empty_only<ShaderObject, shader_refused>;
    shader_type.tp_getset = sh_properties;
    shader_type.tp_doc = "Shader()\n--\n\nA GPU program: Shader.load(vs_path, fs_path) or Shader.load_from_memory(vs_code, fs_code).";
    if (!ready_and_bind_type(shader_type, "Shader", &shader_table) ||
        !install_pickle_refusal(shader_type, "Shader", "Shader objects cannot be pickled: they hold a GPU program"))
        return false;
    return import_sibling<TextureObject, false>("pelkin.texture.texture", "Texture") &&
           import_sibling<MatrixObject, false>("pelkin.matrix.matrix", "Matrix") &&
           import_from("pelkin.enums", {"ShaderLocationIndex", "ShaderUniformDataType", "ShaderAttributeDataType"}) &&
           install_methods(shader_type, "Shader", sh_methods);
}

const Builtin sh_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef sh_module = {
    .short_name = "shader",
    .full_name = "pelkin.shader.shader",
    .type_name = "pelkin.shader.shader.Shader",
    .source_file = __FILE__,
    .builtins = sh_builtins,
    .exec = sh_exec,
    .functions = sh_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_shader() { return pelkin::module_init(pelkin::sh_module); }
