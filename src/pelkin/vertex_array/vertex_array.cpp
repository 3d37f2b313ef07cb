// VertexArray: a GL vertex array object owned and released once, into the window that
// made it only. It keeps alive the vertex buffers its attributes read and the index buffer
// it draws with, and remembers every attribute's layout: a draw reaches only vertices,
// instances and indices those buffers hold, or raises.
#include "vertex_array/vertex_array.hpp"
#include "index_buffer/index_buffer.hpp"
#include "shader/shader.hpp"
#include "vertex_buffer/vertex_buffer.hpp"
#include <rlgl.h>
#include <algorithm>

namespace pelkin {
namespace {

// The type object for VertexArray; it is empty until va_exec fills in its fields and readies it.
PyTypeObject vertex_array_type{};

// tp_new_refused raises with this text, so VertexArray() fails and VertexArray.load() is the only
// way to get an instance.
constexpr char va_refusal[] = "VertexArray() takes no arguments: use VertexArray.load()";

// A draw that reads no buffer is still bounded: the software renderer would run it to the end.
constexpr long long max_unbounded_vertices = 1 << 24;
// 1 << 26 is 67,108,864. It caps count times instances in va_ready, and it is also the instance
// limit when no enabled attribute is per-instance.
constexpr long long max_draw_work = 1LL << 26;  // vertices times instances
// set_attribute rejects any stride above this, since a GL context may accept no more.
constexpr int max_stride = 2048;                // GL's least maximum stride

// A VertexAttribType: one of GL's integer or float component types.
struct AttribType {
    // The GL component type as given, which ToPython hands back unchanged.
    int value;
    // The size of one component in bytes, which elements_in uses to measure what a buffer holds.
    int bytes;
};

}  // namespace

template <> struct Converter<AttribType> {
    static constexpr bool always_named = true;
    static bool convert(PyObject* o, AttribType& out) {
        // A non-integer fails here with to_int's error, before the range check runs.
        if (!to_int(o, out.value)) return false;
        constexpr int gl_byte = 0x1400, gl_float = 0x1406;
        // Only the seven consecutive values from gl_byte to gl_float pass, so the table lookup
        // below stays in bounds.
        if (out.value < gl_byte || out.value > gl_float) {
            PyErr_Format(PyExc_ValueError, "must be a VertexAttribType (0x1400 to 0x1406), not %d", out.value);
            return false;
        }
        // Indexed by value minus gl_byte. For example, gl_float gives index 6 and 4 bytes, and
        // 0x1402 gives index 2 and 2 bytes.
        constexpr int bytes[] = {1, 1, 2, 2, 4, 4, 4};
        out.bytes = bytes[out.value - gl_byte];
        return true;
    }
};

// Only the enum value goes back to Python; the byte width is derived again on the next conversion.
template <> struct ToPython<AttribType> {
    static PyObject* convert(const AttribType& t) { return PyLong_FromLong(t.value); }
};

namespace {

using AttributeIndex = Bounded<int, 0, vertex_attributes - 1>;
// Caps a divisor at 16,777,216, so a per-instance reach of elements times divisor stays well
// inside long long.
constexpr int max_divisor = 1 << 24;

// Returns false so a caller can write `return out_of_range(...), Status::error` in one line; the
// message always names set_attribute.
[[gnu::cold]] bool out_of_range(const char* parameter, long long value, long long low, long long high) {
    PyErr_Format(PyExc_ValueError, "set_attribute() argument '%s': must be between %lld and %lld, not %lld",
                 parameter, low, high, value);
    return false;
}

// Record helpers.

void unload_array(unsigned id) { rlUnloadVertexArray(id); }

// This is both unload() and the release hook given to define_type. It sets _buffers and _indices
// to None, which drops their references, and clears every attribute so none counts as enabled.
void release_once(VertexArrayObject* self) {
    release_gpu_once(self->_id, self->_context, unload_array);
    replace_field(self->_buffers, Py_NewRef(Py_None));
    replace_field(self->_indices, Py_NewRef(Py_None));
    std::fill(std::begin(self->_attributes), std::end(self->_attributes), VertexAttribute{});
}

// The message depends on the cause: no window is open, the object was released (id 0), or it came
// from an earlier window session.
[[gnu::cold]] bool not_usable_error(const char* what, unsigned id) {
    if (current_session() == 0) no_window_error();
    else if (id == 0) PyErr_Format(PyExc_RuntimeError, "the %s is released", what);
    else PyErr_Format(PyExc_RuntimeError, "the %s belongs to a window that has closed", what);
    return false;
}

// Returns true when the array is usable; otherwise it sets the error and returns false.
bool va_check(const VertexArrayObject* self) {
    return vertex_array_usable(self) || not_usable_error("vertex array", self->_id);
}

// How many elements an attribute can read from a buffer of `size` bytes.
long long elements_in(const VertexAttribute& a, long long size) {
    // For example, 3 float components give 3 × 4 = 12 bytes per element.
    long long element = static_cast<long long>(a.size) * a.type_bytes;
    // A stride of 0 means elements sit back to back, so each one advances by its own size.
    long long stride = a.stride != 0 ? a.stride : element;
    // If the buffer cannot hold even the first element after the offset, it yields 0 elements
    // rather than a negative count.
    if (size < a.offset + element) return 0;
    // For example, with size 100, offset 8, element 12 and stride 32: (100 − 8 − 12) / 32 + 1 = 3.
    // The elements start at 8, 40 and 72, and the last ends at 84.
    return (size - a.offset - element) / stride + 1;
}

// What the enabled attributes can reach: vertices (per-vertex attributes) and instances
// (per-instance ones, each element serving `divisor` instances). -1: unbounded.
struct Reach {
    // Stays -1 while no enabled attribute is per-vertex. Otherwise it holds the smallest count
    // over those attributes.
    long long vertices = -1;
    // Stays -1 while no enabled attribute is per-instance. Otherwise it holds the smallest
    // instance count over those attributes.
    long long instances = -1;
};

// Every enabled attribute narrows the reach of its kind, so the smallest buffer sets the limit. A
// buffer released since set_attribute fails the whole draw.
bool va_reach(const VertexArrayObject* self, Reach& reach) {
    for (int i = 0; i < vertex_attributes; ++i) {
        const VertexAttribute& a = self->_attributes[i];
        if (!a.enabled) continue;
        // Slot i holds the buffer that set_attribute stored for attribute i. Any enabled attribute
        // has a VertexBuffer there, not None.
        auto* buffer = reinterpret_cast<VertexBufferObject*>(PyList_GET_ITEM(self->_buffers, i));
        if (!vertex_buffer_usable(buffer)) {
            PyErr_Format(PyExc_RuntimeError, "the vertex buffer of attribute %d is released", i);
            return false;
        }
        long long n = elements_in(a, buffer->_size);
        if (a.divisor == 0) reach.vertices = reach.vertices < 0 ? n : std::min(reach.vertices, n);
        else {
            // For example, 10 elements with divisor 3 serve 30 instances.
            long long instances = n * a.divisor;
            reach.instances = reach.instances < 0 ? instances : std::min(reach.instances, instances);
        }
    }
    return true;
}

// The message reports the span from first to first+count−1 that was asked for, next to what the
// buffers can hold.
[[gnu::cold]] bool beyond_error(const char* function, const char* what, long long first, long long count,
                                long long reach) {
    PyErr_Format(PyExc_ValueError, "%s(): %s %lld to %lld are beyond the %lld the buffers hold", function, what, first,
                 first + count - 1, reach);
    return false;
}

// Checks a draw of `count` vertices (or indices) from `first`, `instances` times, and
// readies it: raylib's batch is drawn first, so earlier drawing stays below.
bool va_ready(const char* function, const VertexArrayObject* self, int first, int count, int instances,
              const ShaderObject* shader, bool elements) {
    // The array, then the shader, then the arguments are checked, all before anything is bound, so
    // a refused draw leaves GL state untouched.
    if (!va_check(self)) return false;
    if (!shader_usable(shader)) return not_usable_error("shader", shader->_raw.id);
    if (first < 0 || count < 0 || instances < 0) {
        PyErr_Format(PyExc_ValueError, "%s(): offsets and counts must not be negative", function);
        return false;
    }
    Reach reach;
    if (!va_reach(self, reach)) return false;
    // In element draws this counts indices rather than distinct vertices, and it feeds the work
    // cap below.
    long long vertices_used = count;
    long long last_vertex = static_cast<long long>(first) + count;  // one past
    if (elements) {
        if (self->_indices == Py_None) {
            PyErr_Format(PyExc_RuntimeError, "%s(): the vertex array has no index buffer (set_indices)", function);
            return false;
        }
        auto* indices = reinterpret_cast<IndexBufferObject*>(self->_indices);
        if (!index_buffer_usable(indices)) return not_usable_error("index buffer", indices->_id);
        // The requested indices must lie inside the index buffer before largest_index reads them.
        if (last_vertex > indices->_count) return beyond_error(function, "indices", first, count, indices->_count);
        // From here on, the vertex bound is set by the largest index read. For example, 6 indices
        // whose largest value is 3 need 4 vertices.
        last_vertex = largest_index(indices, first, count) + 1;
    }
    // If no per-vertex attribute bounds the draw, max_unbounded_vertices does.
    long long vertex_limit = reach.vertices >= 0 ? reach.vertices : max_unbounded_vertices;
    if (last_vertex > vertex_limit)
        return beyond_error(function, "vertices", elements ? 0 : first, elements ? last_vertex : count, vertex_limit);
    long long instance_limit = reach.instances >= 0 ? reach.instances : max_draw_work;
    if (instances > instance_limit) return beyond_error(function, "instances", 0, instances, instance_limit);
    // Non-instanced draws pass 0 instances, which counts as 1 here. For example, 3 vertices times
    // 1 << 25 instances is 100,663,296, which is over the cap.
    if (vertices_used * std::max(instances, 1) > max_draw_work) {
        PyErr_Format(PyExc_ValueError, "%s(): %lld vertices %d times is more than %lld", function, vertices_used,
                     instances, max_draw_work);
        return false;
    }
    // The shader and the array stay bound when this returns, so every caller must call va_done
    // after its draw call.
    rlDrawRenderBatchActive();
    rlEnableShader(shader->_raw.id);
    rlEnableVertexArray(self->_id);
    return true;
}

// Unbinds in the reverse order va_ready bound them, so raylib's later drawing does not use this
// array.
void va_done() {
    rlDisableVertexArray();
    rlDisableShader();
}

// Python-visible methods.

PyObject* va_load() {
    // An array can only be made while a window session is open, and it is tied to that session.
    if (current_session() == 0) return no_window_error(), nullptr;
    auto* self = make<VertexArrayObject>();
    if (self == nullptr) return nullptr;
    // One slot per attribute index, each holding None, so va_reach and the buffers property can
    // index any slot.
    Ref buffers = steal(PyList_New(vertex_attributes));
    if (!buffers) return Py_DECREF(self), nullptr;
    for (int i = 0; i < vertex_attributes; ++i) PyList_SET_ITEM(buffers.get(), i, Py_NewRef(Py_None));
    unsigned id = rlLoadVertexArray();
    // A GL name of 0 means loading failed. The object is discarded before any name or context is
    // stored in it.
    if (id == 0) {
        Py_DECREF(self);
        PyErr_SetString(PyExc_RuntimeError, "the GL context offers no vertex arrays");
        return nullptr;
    }
    self->_id = id;
    // Recording the session lets vertex_array_usable reject the array once this window closes.
    self->_context = current_session();
    replace_field(self->_buffers, buffers.release());
    return reinterpret_cast<PyObject*>(self);
}

// Explicit release; it shares the routine the type runs when the object is freed.
void va_unload(VertexArrayObject* self) { release_once(self); }

Status va_set_attribute(VertexArrayObject* self, AttributeIndex index, Inst<VertexBufferObject> buffer,
                        Bounded<int, 1, 4> size, Optional<AttribType, AttribType{0x1406, 4}> type,
                        Optional<Truth, Truth{false}> normalized, Optional<int, 0> stride,
                        Optional<long long, 0LL> offset, Optional<int, 0> divisor) {
    // All checks run before any GL call, so a rejected argument changes neither GL state nor the
    // recorded attributes.
    if (!va_check(self)) return Status::error;
    const VertexBufferObject* vb = buffer.obj;
    if (!vertex_buffer_usable(vb)) return not_usable_error("vertex buffer", vb->_id), Status::error;
    if (stride.value < 0 || stride.value > max_stride)
        return out_of_range("stride", stride.value, 0, max_stride), Status::error;
    // The offset must fall inside the buffer, from 0 to size−1. elements_in still allows for an
    // element that would overrun the end.
    if (offset.value < 0 || offset.value >= vb->_size)
        return out_of_range("offset", offset.value, 0, vb->_size - 1), Status::error;
    if (divisor.value < 0 || divisor.value > max_divisor)
        return out_of_range("divisor", divisor.value, 0, max_divisor), Status::error;
    VertexAttribute a{offset.value, size.value, type.value.bytes, stride.value, divisor.value,
                      type.value.value, normalized.value.value, true};
    // GL ties the attribute to whichever buffer is bound when rlSetVertexAttribute runs, so this
    // buffer is bound while the array is bound.
    rlEnableVertexArray(self->_id);
    rlEnableVertexBuffer(vb->_id);
    rlSetVertexAttribute(index.value, a.size, a.type, a.normalized, a.stride, static_cast<int>(a.offset));
    rlSetVertexAttributeDivisor(index.value, a.divisor);
    rlEnableVertexAttribute(index.value);
    rlDisableVertexArray();
    rlDisableVertexBuffer();
    // The layout is recorded only after GL has accepted the setup, so va_reach checks draws
    // against this buffer's size.
    self->_attributes[index.value] = a;
    // PyList_SetItem takes the new reference and drops the previous buffer in this slot, which
    // keeps the buffer alive as long as the attribute reads it.
    PyList_SetItem(self->_buffers, index.value, Py_NewRef(buffer.obj));
    return Status::ok;
}

Status va_disable_attribute(VertexArrayObject* self, AttributeIndex index) {
    if (!va_check(self)) return Status::error;
    rlEnableVertexArray(self->_id);
    rlDisableVertexAttribute(index.value);
    rlDisableVertexArray();
    // A disabled attribute no longer limits draws, and its buffer is let go.
    self->_attributes[index.value].enabled = false;
    PyList_SetItem(self->_buffers, index.value, Py_NewRef(Py_None));
    return Status::ok;
}

Status va_set_indices(VertexArrayObject* self, InstOrNone<IndexBufferObject> indices) {
    if (!va_check(self)) return Status::error;
    const IndexBufferObject* ib = indices.get();
    // None is allowed and unbinds the index buffer, after which element draws raise in va_ready.
    if (ib != nullptr && !index_buffer_usable(ib)) return not_usable_error("index buffer", ib->_id), Status::error;
    rlEnableVertexArray(self->_id);
    rlEnableVertexBufferElement(ib != nullptr ? ib->_id : 0);
    rlDisableVertexArray();
    // indices.obj is either the IndexBuffer or None, matching what va_ready and the indices
    // property test.
    replace_field(self->_indices, Py_NewRef(indices.obj));
    return Status::ok;
}

Status va_draw(VertexArrayObject* self, int offset, int count, Inst<ShaderObject> shader) {
    // offset and count are checked against the vertex reach; instances is 0 because this draw is
    // not instanced.
    if (!va_ready("draw", self, offset, count, 0, shader.obj, false)) return Status::error;
    rlDrawVertexArray(offset, count);
    va_done();
    return Status::ok;
}

Status va_draw_elements(VertexArrayObject* self, int offset, int count, Inst<ShaderObject> shader) {
    // Here count is measured against the index buffer, and the largest index read is measured
    // against the vertex reach.
    if (!va_ready("draw_elements", self, offset, count, 0, shader.obj, true)) return Status::error;
    rlDrawVertexArrayElements(offset, count, nullptr);
    va_done();
    return Status::ok;
}

Status va_draw_instanced(VertexArrayObject* self, int offset, int count, int instances, Inst<ShaderObject> shader) {
    if (!va_ready("draw_instanced", self, offset, count, instances, shader.obj, false)) return Status::error;
    rlDrawVertexArrayInstanced(offset, count, instances);
    va_done();
    return Status::ok;
}

Status va_draw_elements_instanced(VertexArrayObject* self, int offset, int count, int instances,
                                  Inst<ShaderObject> shader) {
    // Both checks apply: the indices against the index buffer, and instances against the
    // per-instance reach.
    if (!va_ready("draw_elements_instanced", self, offset, count, instances, shader.obj, true)) return Status::error;
    rlDrawVertexArrayElementsInstanced(offset, count, nullptr, instances);
    va_done();
    return Status::ok;
}

// Properties.

bool va_get_valid(VertexArrayObject* self) { return vertex_array_usable(self); }
unsigned va_get_id(VertexArrayObject* self) { return self->_id; }
// Returns a new reference to the IndexBuffer or to None.
PyObject* va_get_indices(VertexArrayObject* self) { return Py_NewRef(self->_indices); }

PyObject* va_get_buffers(VertexArrayObject* self) {
    // After release, _buffers is None rather than a list, so an empty tuple is returned.
    if (self->_buffers == Py_None) return PyTuple_New(0);
    // A snapshot: later set_attribute calls do not change a tuple already handed out.
    return PyList_AsTuple(self->_buffers);
}

// The type object and its tables.

PyGetSetDef va_properties[] = {
    property<any_thread_gated<va_get_valid>>("valid", "Whether the vertex array is loaded in the open window."),
    property<va_get_id>("id", "The vertex array's GL name, 0 when none is held."),
    property<va_get_indices>("indices", "The IndexBuffer drawn with, or None."),
    property<va_get_buffers>("buffers", "The VertexBuffer each attribute index reads, None where none."),
    {},
};

constexpr FunctionDef va_methods[] = {
    static_method<gated<va_load>>("load", "", Doc{"An empty vertex array (rlLoadVertexArray)."}),
    method<any_thread_gated<va_unload>>("unload", "", Doc{"Releases the vertex array (rlUnloadVertexArray)."}),
    method<gated<va_set_attribute>>(
        "set_attribute", "index, buffer, size, type, normalized, stride, offset, divisor",
        Doc{"Reads an attribute from a vertex buffer, enabled, per vertex or per divisor instances "
            "(rlSetVertexAttribute, rlSetVertexAttributeDivisor, rlEnableVertexAttribute)."}),
    method<gated<va_disable_attribute>>("disable_attribute", "index",
                                        Doc{"Stops reading an attribute (rlDisableVertexAttribute)."}),
    method<gated<va_set_indices>>("set_indices", "indices",
                                  Doc{"Draws elements with an index buffer, or none (rlEnableVertexBufferElement, "
                                      "rlDisableVertexBufferElement)."}),
    method<on_window<va_draw>>("draw", "offset, count, shader",
                               Doc{"Draws count vertices from offset as triangles (rlDrawVertexArray)."}),
    method<on_window<va_draw_elements>>(
        "draw_elements", "offset, count, shader",
        Doc{"Draws count indices from offset as triangles (rlDrawVertexArrayElements)."}),
    method<on_window<va_draw_instanced>>(
        "draw_instanced", "offset, count, instances, shader",
        Doc{"Draws count vertices instances times (rlDrawVertexArrayInstanced)."}),
    method<on_window<va_draw_elements_instanced>>(
        "draw_elements_instanced", "offset, count, instances, shader",
        Doc{"Draws count indices instances times (rlDrawVertexArrayElementsInstanced)."}),
};

// Module initialisation.

bool va_exec(PyObject*) {
    // release_once is given as the release hook, so freeing the object unloads its GL name just as
    // unload() does.
    define_type<VertexArrayObject, release_once>(vertex_array_type, "pelkin.vertex_array.vertex_array.VertexArray", 0);
    // Replaces the generic constructor, so instances come only from load().
    vertex_array_type.tp_new = tp_new_refused<va_refusal>;
    vertex_array_type.tp_getset = va_properties;
    vertex_array_type.tp_doc = "VertexArray()\n--\n\nAn attribute layout to draw vertex buffers with: VertexArray.load().";
    // The && chain stops at the first step that fails. The sibling imports supply the types that
    // set_attribute, set_indices and the draws accept.
    return ready_and_bind_type(vertex_array_type, "VertexArray", nullptr) &&
           install_pickle_refusal(vertex_array_type, "VertexArray", "a VertexArray cannot be pickled") &&
           import_sibling<VertexBufferObject>("pelkin.vertex_buffer.vertex_buffer", "VertexBuffer") &&
           import_sibling<IndexBufferObject>("pelkin.index_buffer.index_buffer", "IndexBuffer") &&
           import_sibling<ShaderObject, false>("pelkin.shader.shader", "Shader") &&
           import_from("pelkin.enums", {"VertexAttribType"}) &&
           install_methods(vertex_array_type, "VertexArray", va_methods);
}

// Makes the builtin staticmethod available to the module, where load is installed as a static
// method.
const Builtin va_builtins[] = {{"staticmethod", &staticmethod_builtin}};

// The record module_init uses to build the module and run va_exec.
const ModuleDef va_module = {
    .short_name = "vertex_array",
    .full_name = "pelkin.vertex_array.vertex_array",
    .type_name = "pelkin.vertex_array.vertex_array.VertexArray",
    .source_file = __FILE__,
    .builtins = va_builtins,
    .exec = va_exec,
};

}  // namespace
}  // namespace pelkin

// The extension's entry point; Python calls it on import to get the module.
PyMODINIT_FUNC PyInit_vertex_array() { return pelkin::module_init(pelkin::va_module); }
