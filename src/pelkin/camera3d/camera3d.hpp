// Camera3D: raylib's Camera3D record (also called Camera): where the camera is, the point
// it looks at, which way is up, the field of view (or the view's width for an
// orthographic camera) and the projection. Shared by the module that defines the type and
// the modules that take cameras (3D mode, camera updates, screen-space functions).
#pragma once
#include "_frame/value.hpp"
#include "vector3/record.hpp"

namespace pelkin {

struct Camera3DTable {
    PyObject* (*make)(Camera3D value);
};

struct Camera3DObject {
    PyObject_HEAD
    const Camera3DTable* vtab;
    Camera3D data;

    using Record = Camera3D;
    static inline PyTypeObject* type = nullptr;
    static inline const Camera3DTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&Camera3D::position>("position", "Where the camera is."),
        field<&Camera3D::target>("target", "The point the camera looks at."),
        field<&Camera3D::up>("up", "Which way is up for the camera."),
        field<&Camera3D::fovy>("fovy", "The vertical field of view in degrees (perspective), or the view's height (orthographic)."),
        field<&Camera3D::projection>("projection", "CAMERA_PERSPECTIVE (0) or CAMERA_ORTHOGRAPHIC (1)."),
    };
    // Camera3D() is a usable perspective camera at the origin: y is up, a 45 degree view.
    static Camera3D initial(PyTypeObject*) {
        return Camera3D{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 45.0f, CAMERA_PERSPECTIVE};
    }
};
static_assert(sizeof(Camera3DObject) == 72, "Camera3D's storage layout");

// A Camera3D parameter: a Camera3D, or a (position, target, up, fovy, projection) sequence.
template <> struct RecordKind<Camera3D> : ValueKind<Camera3DObject> {};

inline bool import_camera3d() {
    return import_vector3() && import_sibling<Camera3DObject, true>("pelkin.camera3d.camera3d", "Camera3D");
}

}  // namespace pelkin
