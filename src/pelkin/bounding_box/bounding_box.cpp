// BoundingBox: a mutable value holding raylib's BoundingBox record.
#include "bounding_box/bounding_box.hpp"

namespace pelkin {
namespace {

// Static storage for the type object that bb_exec defines and readies.
PyTypeObject bounding_box_type{};
BoundingBoxTable bounding_box_table{};

PyObject* bb_make(BoundingBox value) { return value_make<BoundingBoxObject>(value); }

// The table's make and BoundingBoxObject::table are set first. Vector3 is imported next, because
// min and max are Vector3 records. Only then is the type defined and readied.
bool bb_exec(PyObject*) {
    bounding_box_table.make = bb_make;
    BoundingBoxObject::table = &bounding_box_table;
    if (!import_vector3()) return false;
    // The docstring's first line, ending in "--", is the signature; its zero corners match
    // initial's BoundingBox{}.
    define_value_type<BoundingBoxObject>(bounding_box_type, "pelkin.bounding_box.bounding_box.BoundingBox",
                                         "BoundingBox(min=(0.0, 0.0, 0.0), max=(0.0, 0.0, 0.0))\n--\n\n"
                                         "An axis-aligned box: its min and max corners (raylib's BoundingBox).");
    // The method list is empty: a BoundingBox offers only its two fields.
    return ready_value_type<BoundingBoxObject>(bounding_box_type, "BoundingBox", {}, &bounding_box_table);
}

const ModuleDef bb_module = {
    .short_name = "bounding_box",
    .full_name = "pelkin.bounding_box.bounding_box",
    .type_name = "pelkin.bounding_box.bounding_box.BoundingBox",
    .source_file = __FILE__,
    .builtins = {},
    .exec = bb_exec,
};

}  // namespace
}  // namespace pelkin

// module_init builds the module from bb_module, whose exec step is bb_exec.
PyMODINIT_FUNC PyInit_bounding_box() { return pelkin::module_init(pelkin::bb_module); }
