// IndexBuffer: a GL buffer of 16-bit vertex indices, the element buffer raylib draws with
// (rlLoadVertexBufferElement). Shared by the module that defines the type and the vertex
// arrays that draw with it.
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <algorithm>
#include <cstdint>

namespace pelkin {

// Published for importers (the objects do not point to it).
struct IndexBufferTable {
    // Loads `count` indices into a new buffer of the open window, or null with the error set.
    PyObject* (*load)(const uint16_t* indices, long long count, bool dynamic);
};

struct IndexBufferObject {
    PyObject_HEAD
    unsigned _id;          // 0 once released
    unsigned _context;     // the window session whose GL context holds it; 0 for none
    uint16_t* _indices;    // a copy of what GL holds: draws check the vertices they reach
    long long _count;      // indices held, 0 once released
    int _largest;          // the largest index held

    static inline PyTypeObject* type = nullptr;
    static inline const IndexBufferTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(IndexBufferObject) == 48);

inline bool index_buffer_usable(const IndexBufferObject* self) {
    return self->_id != 0 && made_in_current_session(self->_context);
}

// The largest index of `count` from `first`, -1 for none.
inline int largest_index(const IndexBufferObject* self, long long first, long long count) {
    if (count <= 0) return -1;
    if (first == 0 && count == self->_count) return self->_largest;
    return *std::max_element(self->_indices + first, self->_indices + first + count);
}

}  // namespace pelkin
