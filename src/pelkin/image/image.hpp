// Image: pixels in CPU memory, in raylib's Image record. Shared by the module that
// defines the type and the modules that read its record (texture uploads it).
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct ImageObject;

struct ImageTable {
    PyObject* (*new_)(Image record);
    void (*c_unload)(ImageObject* self);
};

struct ImageObject {
    PyObject_HEAD
    const ImageTable* vtab;
    Image _raw;

    static inline PyTypeObject* type = nullptr;
    static inline const ImageTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(ImageObject) == sizeof(PyObject) + sizeof(void*) + sizeof(Image));
static_assert(sizeof(Image) == 24);

}  // namespace pelkin
