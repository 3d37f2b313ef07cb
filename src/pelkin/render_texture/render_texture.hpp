// RenderTexture: a framebuffer the program draws into, with its colour texture and depth
// buffer, in raylib's RenderTexture record. Shared by the module that defines the type
// and the modules that draw into it.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct RenderTextureTable {
    PyObject* (*new_)(RenderTexture2D record);
};

struct RenderTextureObject {
    PyObject_HEAD
    const RenderTextureTable* vtab;
    RenderTexture2D _raw;
    unsigned _context;  // the window session whose GL context holds it; 0 for none

    static inline PyTypeObject* type = nullptr;
    static inline const RenderTextureTable* table = nullptr;
};

static_assert(sizeof(RenderTextureObject) == 72, "RenderTexture's storage layout");

}  // namespace pelkin
