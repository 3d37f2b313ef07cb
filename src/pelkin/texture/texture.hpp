// Texture: an image held by the graphics device, in raylib's Texture record. Shared by
// the module that defines the type and the modules that draw it.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct TextureObject;

struct TextureTable {
    PyObject* (*new_)(Texture2D record);
    PyObject* (*c_load)(PyObject* file_name);
    PyObject* (*c_load_from_image)(PyObject* image);
    void (*c_unload)(TextureObject* self);
};

struct TextureObject {
    PyObject_HEAD
    const TextureTable* vtab;
    Texture2D _raw;
    int _filter;
    int _wrap;
    unsigned _context;  // the window session whose GL context holds the texture; 0 for none


    static inline PyTypeObject* type = nullptr;
    static inline const TextureTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(Texture2D) == 20);
static_assert(sizeof(TextureObject) == 56);

}  // namespace pelkin
