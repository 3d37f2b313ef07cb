// VertexBuffer: a GL buffer of vertex data loaded from any buffer-protocol object, owned
// and released once, into the window that made it only. Its size is fixed at load;
// updates are checked against it.
#include "vertex_buffer/vertex_buffer.hpp"
#include <rlgl.h>

namespace pelkin {
namespace {

// The type object starts zero-initialised; vb_exec fills it in and readies it.
PyTypeObject vertex_buffer_type{};
VertexBufferTable vertex_buffer_table{};

constexpr char vb_refusal[] = "VertexBuffer() takes no arguments: use VertexBuffer.load(data, dynamic)";

// Record helpers.


void unload_buffer(unsigned id) { rlUnloadVertexBuffer(id); }

// Shared by unload() and the release hook passed to define_type, so both free the GL name by the
// same path. _size is cleared so the size property reads 0 once released.
void release_once(VertexBufferObject* self) {
    release_gpu_once(self->_id, self->_context, unload_buffer);
    self->_size = 0;
}

// Picks the message from the first cause that applies: no open window, then a released name,
// otherwise a name from an earlier window session. It always returns false.
[[gnu::cold]] bool not_usable_error(const VertexBufferObject* self) {
    if (current_session() == 0) no_window_error();
    else if (self->_id == 0) PyErr_SetString(PyExc_RuntimeError, "the vertex buffer is released");
    else PyErr_SetString(PyExc_RuntimeError, "the vertex buffer belongs to a window that has closed");
    return false;
}

// Native slots.

PyObject* vb_new(unsigned id, long long size, bool dynamic) {
    auto* self = make<VertexBufferObject>();
    unsigned session = current_session();
    // If the Python object cannot be made, the new GL name is unloaded in the current session
    // before null is returned, so the caller never frees it.
    if (self == nullptr) return release_gpu_once(id, session, unload_buffer), nullptr;
    self->_id = id;
    self->_context = session;
    self->_size = size;
    self->_dynamic = dynamic;
    return reinterpret_cast<PyObject*>(self);
}

// Python-visible methods.

PyObject* vb_load(const Buffer& data, Optional<Truth, Truth{false}> dynamic) {
    // Checked first, so no GL call runs without a window.
    if (current_session() == 0) return no_window_error(), nullptr;
    // Refuses empty data and data over 2147483647 bytes, so the int casts below and in vb_update
    // cannot overflow.
    if (!buffer_to_load("load", data)) return nullptr;
    // Loading binds the buffer as GL_ARRAY_BUFFER, which no vertex array records.
    unsigned id = rlLoadVertexBuffer(data.view.data(), static_cast<int>(data.view.size()), dynamic.value.value);
    // Clears that binding again, also when the load failed.
    rlDisableVertexBuffer();
    // GL never hands out the name 0, so 0 means no buffer was made.
    if (id == 0) {
        PyErr_SetString(PyExc_RuntimeError, "the GL context made no vertex buffer");
        return nullptr;
    }
    // The recorded size is the byte count just loaded, and vb_update checks every write against
    // it.
    return vb_new(id, data.view.size(), dynamic.value.value);
}

void vb_unload(VertexBufferObject* self) { release_once(self); }

Status vb_update(VertexBufferObject* self, const Buffer& data, Optional<long long, 0LL> offset) {
    if (!vertex_buffer_usable(self)) return not_usable_error(self), Status::error;
    // For example, a 64-byte buffer, offset 48 and 32 bytes of data gives 32 > 64 - 48 = 16, so
    // ValueError. A negative offset fails too. Passing keeps offset and size within _size, which
    // load capped at 2147483647.
    if (!range_fits("update", offset.value, data.view.size(), self->_size)) return Status::error;
    // Empty data that passes the range check succeeds without a GL call.
    if (data.view.size() == 0) return Status::ok;
    rlUpdateVertexBuffer(self->_id, data.view.data(), static_cast<int>(data.view.size()),
                         static_cast<int>(offset.value));
    // As in vb_load, the array buffer binding is cleared after the write.
    rlDisableVertexBuffer();
    return Status::ok;
}

// Properties.

bool vb_get_valid(VertexBufferObject* self) { return vertex_buffer_usable(self); }
// These getters read the fields without a usability check, so they still answer after unload or
// after the window closes.
unsigned vb_get_id(VertexBufferObject* self) { return self->_id; }
long long vb_get_size(VertexBufferObject* self) { return self->_size; }
bool vb_get_dynamic(VertexBufferObject* self) { return self->_dynamic; }

// The type object and its tables.

PyGetSetDef vb_properties[] = {
    property<any_thread_gated<vb_get_valid>>("valid", "Whether the buffer is loaded in the open window."),
    property<vb_get_id>("id", "The buffer's GL name, 0 when none is held."),
    property<vb_get_size>("size", "The buffer's size in bytes, 0 once released."),
    property<vb_get_dynamic>("dynamic", "Whether GL was told the data changes often."),
    {},
};

constexpr FunctionDef vb_methods[] = {
    static_method<gated<vb_load>>("load", "data, dynamic",
                                  Doc{"A vertex buffer holding a copy of data's bytes (rlLoadVertexBuffer)."}),
    method<any_thread_gated<vb_unload>>("unload", "", Doc{"Releases the buffer (rlUnloadVertexBuffer)."}),
    method<gated<vb_update>>("update", "data, offset",
                             Doc{"Overwrites bytes from offset with data's bytes (rlUpdateVertexBuffer)."}),
};

// Module initialisation.

bool vb_exec(PyObject*) {
    // The table is filled before ready_and_bind_type publishes it, so importers never find a null
    // new_.
    vertex_buffer_table.new_ = vb_new;
    VertexBufferObject::table = &vertex_buffer_table;
    define_type<VertexBufferObject, release_once>(vertex_buffer_type, "pelkin.vertex_buffer.vertex_buffer.VertexBuffer",
                                                  0);
    // Direct construction is refused, so objects come only from load or the table's new_.
    vertex_buffer_type.tp_new = tp_new_refused<vb_refusal>;
    vertex_buffer_type.tp_getset = vb_properties;
    vertex_buffer_type.tp_doc = "VertexBuffer()\n--\n\nA GL buffer of vertex data: VertexBuffer.load(data, dynamic).";
    // Stops at the first step that fails and returns false.
    return ready_and_bind_type(vertex_buffer_type, "VertexBuffer", &vertex_buffer_table) &&
           install_pickle_refusal(vertex_buffer_type, "VertexBuffer", "a VertexBuffer cannot be pickled") &&
           install_methods(vertex_buffer_type, "VertexBuffer", vb_methods);
}

const Builtin vb_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef vb_module = {
    .short_name = "vertex_buffer",
    .full_name = "pelkin.vertex_buffer.vertex_buffer",
    .type_name = "pelkin.vertex_buffer.vertex_buffer.VertexBuffer",
    .source_file = __FILE__,
    .builtins = vb_builtins,
    .exec = vb_exec,
};

}  // namespace
}  // namespace pelkin

// Python finds this module's initialiser by the name PyInit_vertex_buffer.
PyMODINIT_FUNC PyInit_vertex_buffer() { return pelkin::module_init(pelkin::vb_module); }
