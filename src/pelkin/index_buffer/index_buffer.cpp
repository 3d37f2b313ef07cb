// IndexBuffer: a GL element buffer of 16-bit indices (raylib draws elements as unsigned
// shorts), loaded from any buffer-protocol object, owned and released once, into the
// window that made it only. It keeps a copy of its indices, so a draw can refuse one that
// would reach past the vertices its vertex array holds.
#include "index_buffer/index_buffer.hpp"
#include "vertex_buffer/vertex_buffer.hpp"
#include <rlgl.h>
#include <cstring>

namespace pelkin {
namespace {

// Type object for IndexBuffer; it is empty until ib_exec fills it through define_type and the
// lines after it.
PyTypeObject index_buffer_type{};
// Published table whose load pointer ib_exec sets to ib_new, so a module that imports IndexBuffer
// can build buffers without going through the Python-level load.
IndexBufferTable index_buffer_table{};

// Message that tp_new_refused raises when IndexBuffer() is called directly, pointing to load as
// the only constructor.
constexpr char ib_refusal[] = "IndexBuffer() takes no arguments: use IndexBuffer.load(data, dynamic)";

// Record helpers.

void unload_buffer(unsigned id) { rlUnloadVertexBuffer(id); }

// Both unload and the type's release hook run this, so it must be harmless on a second call: after
// the first, _indices is null (PyMem_Free ignores null), _count is 0 and _largest is -1, the same
// "no index" answer largest_index gives for an empty range.
void release_once(IndexBufferObject* self) {
    release_gpu_once(self->_id, self->_context, unload_buffer);
    PyMem_Free(self->_indices);
    self->_indices = nullptr;
    self->_count = 0;
    self->_largest = -1;
}

// Reports the most basic cause first: no open window, then a released buffer, then a buffer from
// an earlier window session.
[[gnu::cold]] bool not_usable_error(const IndexBufferObject* self) {
    if (current_session() == 0) no_window_error();
    else if (self->_id == 0) PyErr_SetString(PyExc_RuntimeError, "the index buffer is released");
    else PyErr_SetString(PyExc_RuntimeError, "the index buffer belongs to a window that has closed");
    return false;
}

// Native slots.

// The element buffer binding belongs to the bound vertex array: none is bound while raylib
// binds this one, so no vertex array takes it unasked.
PyObject* ib_new(const uint16_t* indices, long long count, bool dynamic) {
    // The indices are copied and their maximum cached before GL sees them, so draws can check the
    // vertices they reach without reading back from GL.
    auto* self = make<IndexBufferObject>();
    if (self == nullptr) return nullptr;
    self->_count = count;
    // Two bytes per 16-bit index, so 3 indices take 6 bytes.
    self->_indices = static_cast<uint16_t*>(PyMem_Malloc(count * 2));
    // Dropping the half-built object hands it to the type's release path while _id is still 0.
    if (self->_indices == nullptr) return Py_DECREF(self), PyErr_NoMemory();
    std::memcpy(self->_indices, indices, count * 2);
    // Cached so that largest_index answers a draw over the whole buffer without a scan; for
    // indices {0, 3, 2} it holds 3.
    self->_largest = *std::max_element(self->_indices, self->_indices + count);
    rlDisableVertexArray();
    unsigned id = rlLoadVertexBufferElement(indices, static_cast<int>(count * 2), dynamic);
    rlDisableVertexBufferElement();
    // A GL name of 0 means GL made no buffer; the object is dropped before _id or _context is set.
    if (id == 0) {
        Py_DECREF(self);
        PyErr_SetString(PyExc_RuntimeError, "the GL context made no index buffer");
        return nullptr;
    }
    // _id and _context are set only on success, and together they make index_buffer_usable true
    // only inside this window session.
    self->_id = id;
    self->_context = current_session();
    return reinterpret_cast<PyObject*>(self);
}

// Python-visible methods.

PyObject* ib_load(const Buffer& data, Optional<Truth, Truth{false}> dynamic) {
    // The window check comes first, so without a window the data is never inspected.
    if (current_session() == 0) return no_window_error(), nullptr;
    if (!buffer_to_load("load", data)) return nullptr;
    // An odd byte count cannot be split into 16-bit indices: 6 bytes load as 3 indices, 7 bytes
    // raise ValueError.
    if (data.view.size() % 2 != 0) {
        PyErr_Format(PyExc_ValueError, "load() argument 'data': must hold whole 16-bit indices, not %zd bytes",
                     data.view.size());
        return nullptr;
    }
    // The byte count halved is the index count, e.g. 6 bytes give 3.
    return ib_new(static_cast<const uint16_t*>(data.view.data()), data.view.size() / 2, dynamic.value.value);
}

void ib_unload(IndexBufferObject* self) { release_once(self); }

Status ib_update(IndexBufferObject* self, const Buffer& data, Optional<long long, 0LL> offset) {
    if (!index_buffer_usable(self)) return not_usable_error(self), Status::error;
    // Offset and length are in bytes and are checked against the _count * 2 bytes held; with 10
    // indices (20 bytes), offset 16 with 4 bytes of data ends exactly at the end.
    if (!range_fits("update", offset.value, data.view.size(), self->_count * 2, 2)) return Status::error;
    // An empty update passes the range check but copies nothing and makes no GL call.
    if (data.view.size() == 0) return Status::ok;
    // The CPU copy is written at the same byte offset as the GL buffer, so the two stay equal.
    std::memcpy(reinterpret_cast<char*>(self->_indices) + offset.value, data.view.data(), data.view.size());
    // The whole copy is rescanned, since the overwritten indices may have held the old maximum:
    // changing the only 9 to 2 must lower _largest.
    self->_largest = *std::max_element(self->_indices, self->_indices + self->_count);
    rlDisableVertexArray();
    rlUpdateVertexBufferElements(self->_id, data.view.data(), static_cast<int>(data.view.size()),
                                 static_cast<int>(offset.value));
    rlDisableVertexBufferElement();
    return Status::ok;
}

// Properties.

bool ib_get_valid(IndexBufferObject* self) { return index_buffer_usable(self); }
// The GL name reads 0 once the buffer is released.
unsigned ib_get_id(IndexBufferObject* self) { return self->_id; }
long long ib_get_count(IndexBufferObject* self) { return self->_count; }

// The type object and its tables.

PyGetSetDef ib_properties[] = {
    property<any_thread_gated<ib_get_valid>>("valid", "Whether the buffer is loaded in the open window."),
    property<ib_get_id>("id", "The buffer's GL name, 0 when none is held."),
    property<ib_get_count>("count", "The number of 16-bit indices held, 0 once released."),
    {},
};

constexpr FunctionDef ib_methods[] = {
    static_method<gated<ib_load>>(
        "load", "data, dynamic",
        Doc{"An index buffer holding data's bytes as 16-bit indices (rlLoadVertexBufferElement)."}),
    method<any_thread_gated<ib_unload>>("unload", "", Doc{"Releases the buffer."}),
    method<gated<ib_update>>("update", "data, offset",
                             Doc{"Overwrites indices from a byte offset with data's (rlUpdateVertexBufferElements)."}),
};

// Module initialisation.

bool ib_exec(PyObject*) {
    // The table is filled before the type is bound, so any importer that finds it also finds load
    // set.
    index_buffer_table.load = ib_new;
    IndexBufferObject::table = &index_buffer_table;
    // release_once is the release hook, the same one that unload runs.
    define_type<IndexBufferObject, release_once>(index_buffer_type, "pelkin.index_buffer.index_buffer.IndexBuffer", 0);
    // Direct construction is refused; load is the only way to make an IndexBuffer.
    index_buffer_type.tp_new = tp_new_refused<ib_refusal>;
    index_buffer_type.tp_getset = ib_properties;
    index_buffer_type.tp_doc = "IndexBuffer()\n--\n\nA GL buffer of 16-bit indices: IndexBuffer.load(data, dynamic).";
    // The && chain stops at the first step that fails, so methods are installed only on a type
    // that is ready and refuses pickling.
    return ready_and_bind_type(index_buffer_type, "IndexBuffer", &index_buffer_table) &&
           install_pickle_refusal(index_buffer_type, "IndexBuffer", "an IndexBuffer cannot be pickled") &&
           install_methods(index_buffer_type, "IndexBuffer", ib_methods);
}

const Builtin ib_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef ib_module = {
    .short_name = "index_buffer",
    .full_name = "pelkin.index_buffer.index_buffer",
    .type_name = "pelkin.index_buffer.index_buffer.IndexBuffer",
    .source_file = __FILE__,
    .builtins = ib_builtins,
    .exec = ib_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_index_buffer() { return pelkin::module_init(pelkin::ib_module); }
