// Vector2: two single-precision components in raylib's Vector2 record. Shared by the
// module that defines the type and the modules that import it.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct Vector2Table {
    PyObject* (*new_)(double x, double y);
};

struct Vector2Object {
    PyObject_HEAD
    const Vector2Table* vtab;
    Vector2 data;

    static inline PyTypeObject* type = nullptr;
    static inline const Vector2Table* table = nullptr;
};

}  // namespace pelkin
