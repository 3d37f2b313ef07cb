// Ray: raylib's Ray record, a half-line in 3D: where it starts and where it points.
// Shared by the module that defines the type and the modules that take or give rays.
#pragma once
#include "_frame/value.hpp"
#include "vector3/record.hpp"

namespace pelkin {

struct RayTable {
    PyObject* (*make)(Ray value);
};

struct RayObject {
    PyObject_HEAD
    const RayTable* vtab;
    Ray data;

    using Record = Ray;
    static inline PyTypeObject* type = nullptr;
    static inline const RayTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&Ray::position>("position", "Where the ray starts."),
        field<&Ray::direction>("direction", "Where the ray points."),
    };
    static Ray initial(PyTypeObject*) { return Ray{}; }
};
static_assert(sizeof(RayObject) == 48, "Ray's storage layout");

// A Ray parameter: a Ray, or a (position, direction) sequence.
template <> struct RecordKind<Ray> : ValueKind<RayObject> {};

inline bool import_ray() {
    return import_vector3() && import_sibling<RayObject, true>("pelkin.ray.ray", "Ray");
}

}  // namespace pelkin
