// VertexArray: a GL vertex array object, the attribute layout raylib draws vertex buffers
// with (rlLoadVertexArray).
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <array>

namespace pelkin {

// GL guarantees 16 attributes.
inline constexpr int vertex_attributes = 16;

// What GL was told of one attribute, so a draw can check what it would read.
struct VertexAttribute {
    long long offset;
    int size;         // components, 1 to 4
    int type_bytes;   // bytes per component
    int stride;       // as given; 0 for tightly packed
    int divisor;      // 0: per vertex
    int type;
    bool normalized;
    bool enabled;
};

struct VertexArrayObject {
    PyObject_HEAD
    unsigned _id;       // 0 once released
    unsigned _context;  // the window session whose GL context holds it; 0 for none
    PyObject* _buffers;  // a list: the VertexBuffer each attribute reads (None for none), kept alive here
    PyObject* _indices;  // the IndexBuffer drawn with, or None
    VertexAttribute _attributes[vertex_attributes];

    static constexpr auto object_fields() {
        return std::array{&VertexArrayObject::_buffers, &VertexArrayObject::_indices};
    }
    static inline PyTypeObject* type = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(VertexArrayObject) == 40 + vertex_attributes * sizeof(VertexAttribute));

inline bool vertex_array_usable(const VertexArrayObject* self) {
    return self->_id != 0 && made_in_current_session(self->_context);
}

}  // namespace pelkin
