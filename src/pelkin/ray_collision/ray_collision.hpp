// RayCollision: raylib's RayCollision record, what a ray test reports: whether the ray
// hit, how far along, the point hit and the surface normal there. Shared by the module
// that defines the type and the collision functions that give it.
#pragma once
#include "_frame/value.hpp"
#include "vector3/record.hpp"

namespace pelkin {

struct RayCollisionTable {
    PyObject* (*make)(RayCollision value);
};

struct RayCollisionObject {
    PyObject_HEAD
    const RayCollisionTable* vtab;
    RayCollision data;

    using Record = RayCollision;
    static inline PyTypeObject* type = nullptr;
    static inline const RayCollisionTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&RayCollision::hit>("hit", "Whether the ray hit."),
        field<&RayCollision::distance>("distance", "The distance to the nearest hit."),
        field<&RayCollision::point>("point", "The point of the nearest hit."),
        field<&RayCollision::normal>("normal", "The surface normal at the hit."),
    };
    static RayCollision initial(PyTypeObject*) { return RayCollision{}; }
};
static_assert(sizeof(RayCollisionObject) == 56, "RayCollision's storage layout");

template <> struct RecordKind<RayCollision> : ValueKind<RayCollisionObject> {};

inline bool import_ray_collision() {
    return import_vector3() &&
           import_sibling<RayCollisionObject, true>("pelkin.ray_collision.ray_collision", "RayCollision");
}

}  // namespace pelkin
