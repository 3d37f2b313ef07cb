// Camera2D: raylib's Camera2D record: the screen offset of the camera's origin, the world
// point it looks at, its rotation in degrees and its zoom. Shared by the module that
// defines the type and the modules that take cameras (2D mode, screen-space functions).
#pragma once
#include "_frame/value.hpp"
#include "vector2/record.hpp"

namespace pelkin {

struct Camera2DTable {
    PyObject* (*make)(Camera2D value);
};

struct Camera2DObject {
    PyObject_HEAD
    const Camera2DTable* vtab;
    Camera2D data;

    using Record = Camera2D;
    static inline PyTypeObject* type = nullptr;
    static inline const Camera2DTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&Camera2D::offset>("offset", "Where the target appears on screen, in pixels."),
        field<&Camera2D::target>("target", "The world point the camera looks at."),
        field<&Camera2D::rotation>("rotation", "The rotation in degrees."),
        field<&Camera2D::zoom>("zoom", "The scale; 1.0 draws at world size."),
    };
    // Camera2D() draws the world as it is: a zoom of 1.
    static Camera2D initial(PyTypeObject*) { return Camera2D{{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 1.0f}; }
};
static_assert(sizeof(Camera2DObject) == 48, "Camera2D's storage layout");

// A Camera2D parameter: a Camera2D, or an (offset, target, rotation, zoom) sequence.
template <> struct RecordKind<Camera2D> : ValueKind<Camera2DObject> {};

inline bool import_camera2d() {
    return import_vector2() && import_sibling<Camera2DObject, true>("pelkin.camera2d.camera2d", "Camera2D");
}

}  // namespace pelkin
