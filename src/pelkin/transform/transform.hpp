// Transform: raylib's Transform record, a translation, a rotation (a quaternion) and a
// scale, as a model's bones carry them. Shared by the module that defines the type and
// the modules that take or give transforms.
#pragma once
#include "_frame/value.hpp"
#include "vector3/record.hpp"
#include "vector4/vector4.hpp"

namespace pelkin {

struct TransformTable {
    PyObject* (*make)(Transform value);
};

struct TransformObject {
    PyObject_HEAD
    const TransformTable* vtab;
    Transform data;

    using Record = Transform;
    static inline PyTypeObject* type = nullptr;
    static inline const TransformTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&Transform::translation>("translation", "The translation."),
        field<&Transform::rotation, QuaternionKind>("rotation", "The rotation, a Quaternion."),
        field<&Transform::scale>("scale", "The scale along each axis."),
    };
    // Transform() changes nothing: no translation, the identity rotation, a scale of 1.
    static Transform initial(PyTypeObject*) {
        return Transform{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    }
};
static_assert(sizeof(TransformObject) == 64, "Transform's storage layout");

// A Transform parameter: a Transform, or a (translation, rotation, scale) sequence.
template <> struct RecordKind<Transform> : ValueKind<TransformObject> {};

}  // namespace pelkin
