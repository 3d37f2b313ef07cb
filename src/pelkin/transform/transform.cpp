// Transform: a mutable value holding raylib's Transform record.
#include "transform/transform.hpp"

namespace pelkin {
namespace {

PyTypeObject transform_type{};
TransformTable transform_table{};

// tr_make is published through TransformObject::table->make, so that other modules can hand a
// Transform record back as a Python object.
PyObject* tr_make(Transform value) { return value_make<TransformObject>(value); }

bool tr_exec(PyObject*) {
    transform_table.make = tr_make;
    TransformObject::table = &transform_table;
    // Vector3 and Vector4 are imported before the type is defined because the translation, scale
    // and Quaternion rotation fields convert through them. If either import fails, exec fails.
    if (!import_vector3() || !import_vector4()) return false;
    define_value_type<TransformObject>(
        transform_type, "pelkin.transform.transform.Transform",
        "Transform(translation=(0.0, 0.0, 0.0), rotation=(0.0, 0.0, 0.0, 1.0), scale=(1.0, 1.0, 1.0))\n--\n\n"
        "A translation, rotation and scale (raylib's Transform).");
    return ready_value_type<TransformObject>(transform_type, "Transform", {}, &transform_table);
}

const ModuleDef tr_module = {
    .short_name = "transform",
    .full_name = "pelkin.transform.transform",
    .type_name = "pelkin.transform.transform.Transform",
    .source_file = __FILE__,
    .builtins = {},
    .exec = tr_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_transform() { return pelkin::module_init(pelkin::tr_module); }
