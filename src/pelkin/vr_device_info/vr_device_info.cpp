// VrDeviceInfo: a mutable value holding raylib's VrDeviceInfo record.
#include "vr_device_info/vr_device_info.hpp"

namespace pelkin {
namespace {

PyTypeObject vr_device_info_type{};
VrDeviceInfoTable vr_device_info_table{};

// Wraps a record in a new object. It is published through the table so other modules can return
// VrDeviceInfo objects.
PyObject* vrd_make(VrDeviceInfo value) { return value_make<VrDeviceInfoObject>(value); }

bool vrd_exec(PyObject*) {
    // Filled before ready_value_type publishes the table, so importers find make already set.
    vr_device_info_table.make = vrd_make;
    VrDeviceInfoObject::table = &vr_device_info_table;
    // The docstring's signature gives every field a zero default, matching initial(), which
    // returns a zero-initialised record.
    define_value_type<VrDeviceInfoObject>(
        vr_device_info_type, "pelkin.vr_device_info.vr_device_info.VrDeviceInfo",
        "VrDeviceInfo(h_resolution=0, v_resolution=0, h_screen_size=0.0, v_screen_size=0.0, "
        "eye_to_screen_distance=0.0, lens_separation_distance=0.0, interpupillary_distance=0.0, "
        "lens_distortion_values=(0.0, 0.0, 0.0, 0.0), chroma_ab_correction=(0.0, 0.0, 0.0, 0.0))\n--\n\n"
        "A head-mounted display's parameters for the VR simulator (raylib's VrDeviceInfo).");
    return ready_value_type<VrDeviceInfoObject>(vr_device_info_type, "VrDeviceInfo", {}, &vr_device_info_table);
}

const ModuleDef vrd_module = {
    .short_name = "vr_device_info",
    .full_name = "pelkin.vr_device_info.vr_device_info",
    .type_name = "pelkin.vr_device_info.vr_device_info.VrDeviceInfo",
    .source_file = __FILE__,
    .builtins = {},
    .exec = vrd_exec,
};

}  // namespace
}  // namespace pelkin

// Python finds this initialiser by its PyInit_ name.
PyMODINIT_FUNC PyInit_vr_device_info() { return pelkin::module_init(pelkin::vrd_module); }
