// NPatchInfo: a mutable value holding raylib's NPatchInfo record.
#include "npatch_info/npatch_info.hpp"

namespace pelkin {
namespace {

PyTypeObject npatch_info_type{};
NPatchInfoTable npatch_info_table{};

// Wraps a C NPatchInfo in a new Python NPatchInfo; np_exec publishes it as the table's make entry.
PyObject* np_make(NPatchInfo value) { return value_make<NPatchInfoObject>(value); }

// The make entry and the static table pointer are set first. The source field is a Rectangle
// record, so Rectangle's module is imported before the type is defined, and a false return from
// that import or from readying stops initialisation.
bool np_exec(PyObject*) {
    npatch_info_table.make = np_make;
    NPatchInfoObject::table = &npatch_info_table;
    if (!import_rectangle()) return false;
    define_value_type<NPatchInfoObject>(
        npatch_info_type, "pelkin.npatch_info.npatch_info.NPatchInfo",
        "NPatchInfo(source=(0.0, 0.0, 0.0, 0.0), left=0, top=0, right=0, bottom=0, layout=0)\n--\n\n"
        "How draw_texture_npatch cuts a texture: source, borders and layout (raylib's NPatchInfo).");
    return ready_value_type<NPatchInfoObject>(npatch_info_type, "NPatchInfo", {}, &npatch_info_table);
}

const ModuleDef np_module = {
    .short_name = "npatch_info",
    .full_name = "pelkin.npatch_info.npatch_info",
    .type_name = "pelkin.npatch_info.npatch_info.NPatchInfo",
    .source_file = __FILE__,
    .builtins = {},
    .exec = np_exec,
};

}  // namespace
}  // namespace pelkin

// CPython finds this entry point by the module's last name component, so it must stay PyInit_
// followed by npatch_info.
PyMODINIT_FUNC PyInit_npatch_info() { return pelkin::module_init(pelkin::np_module); }
