// Shader: a GPU program, in raylib's Shader record. Shared by the module that defines the
// type and the modules that draw with shaders (materials).
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <raylib.h>

namespace pelkin {

// Published for importers (the objects do not point to it).
struct ShaderTable {
    PyObject* (*new_)(Shader record, unsigned session);  // takes ownership of the record
};

struct ShaderObject {
    PyObject_HEAD
    Shader _raw;        // id 0 and no location table once released or when loading failed
    unsigned _context;  // the window session whose GL context holds the program; 0 for none
    bool _shared;       // raylib's default shader: raylib owns its program and location table

    static inline PyTypeObject* type = nullptr;
    static inline const ShaderTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(Shader) == 16);
static_assert(sizeof(ShaderObject) == 40);

// Whether GL may use the shader now: it is loaded, and in the open window that made it.
// A program of an earlier window names nothing, or another program, in this one.
inline bool shader_usable(const ShaderObject* self) {
    return self->_raw.id != 0 && self->_raw.locs != nullptr && self->_context != 0 &&
           self->_context == current_session();
}

}  // namespace pelkin
