// VertexBuffer: a GL buffer of vertex attribute data (rlLoadVertexBuffer). Shared by the
// module that defines the type and the vertex arrays that read from it.
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"

namespace pelkin {

// Published for importers (the objects do not point to it).
struct VertexBufferTable {
    // A buffer of `size` bytes, made in the open window; takes ownership of the GL name.
    PyObject* (*new_)(unsigned id, long long size, bool dynamic);
};

struct VertexBufferObject {
    PyObject_HEAD
    unsigned _id;       // 0 once released
    unsigned _context;  // the window session whose GL context holds it; 0 for none
    long long _size;    // bytes, 0 once released
    bool _dynamic;

    static inline PyTypeObject* type = nullptr;
    static inline const VertexBufferTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(VertexBufferObject) == 40);

inline bool vertex_buffer_usable(const VertexBufferObject* self) {
    return self->_id != 0 && made_in_current_session(self->_context);
}

// A ValueError unless `size` bytes at `offset` fit in `capacity` bytes, aligned to `unit`.
inline bool range_fits(const char* function, long long offset, long long size, long long capacity, int unit = 1) {
    if (offset >= 0 && size <= capacity - offset && offset % unit == 0 && size % unit == 0) return true;
    PyErr_Format(PyExc_ValueError, "%s(): %lld bytes at offset %lld do not fit the buffer's %lld bytes%s", function,
                 size, offset, capacity, unit == 1 ? "" : " in whole indices");
    return false;
}

// The buffer's data as bytes; an empty one or one beyond what raylib counts (an int) is refused.
inline bool buffer_to_load(const char* function, const Buffer& data) {
    if (data.view.size() > 0 && data.view.size() <= 0x7fffffff) return true;
    PyErr_Format(PyExc_ValueError, "%s() argument 'data': must hold 1 to 2147483647 bytes, not %zd", function,
                 data.view.size());
    return false;
}

}  // namespace pelkin
