// BoundingBox: raylib's BoundingBox record, an axis-aligned box given by its minimum and
// maximum corners. Shared by the module that defines the type and the modules that take
// or give boxes.
#pragma once
#include "_frame/value.hpp"
#include "vector3/record.hpp"

namespace pelkin {

struct BoundingBoxTable {
    PyObject* (*make)(BoundingBox value);
};

struct BoundingBoxObject {
    PyObject_HEAD
    const BoundingBoxTable* vtab;
    BoundingBox data;

    using Record = BoundingBox;
    static inline PyTypeObject* type = nullptr;
    static inline const BoundingBoxTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&BoundingBox::min>("min", "The corner with the smallest coordinates."),
        field<&BoundingBox::max>("max", "The corner with the largest coordinates."),
    };
    static BoundingBox initial(PyTypeObject*) { return BoundingBox{}; }
};
static_assert(sizeof(BoundingBoxObject) == 48, "BoundingBox's storage layout");

// A BoundingBox parameter: a BoundingBox, or a (min, max) sequence.
template <> struct RecordKind<BoundingBox> : ValueKind<BoundingBoxObject> {};

inline bool import_bounding_box() {
    return import_vector3() &&
           import_sibling<BoundingBoxObject, true>("pelkin.bounding_box.bounding_box", "BoundingBox");
}

}  // namespace pelkin
