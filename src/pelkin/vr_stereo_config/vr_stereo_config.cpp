// VrStereoConfig: a mutable value holding raylib's VrStereoConfig record, and the functions
// of raylib's VR simulator: the configuration computed from a device's parameters, and the
// stereo mode that draws each eye into its half of the target with its own projection.
#include "vr_stereo_config/vr_stereo_config.hpp"
#include "_frame/context.hpp"
#include "vr_device_info/vr_device_info.hpp"
#include "window/window.hpp"

namespace pelkin {
namespace {

PyTypeObject vr_stereo_config_type{};
VrStereoConfigTable vr_stereo_config_table{};

PyObject* vrs_make(VrStereoConfig value) { return value_make<VrStereoConfigObject>(value); }

// Arithmetic on the device's numbers: no window needed. A resolution or screen size of 0
// gives infinities and NaNs, as in C.
VrStereoConfig rl_load_vr_stereo_config(VrDeviceInfo device) { return LoadVrStereoConfig(device); }

// raylib's UnloadVrStereoConfig releases nothing (it only logs); the configuration is a value.
void rl_unload_vr_stereo_config(VrStereoConfig) {}

void rl_begin_vr_stereo_mode(VrStereoConfig config) { BeginVrStereoMode(config); }

void rl_end_vr_stereo_mode() { EndVrStereoMode(); }

constexpr FunctionDef vrs_functions[] = {
    function<rl_load_vr_stereo_config>("load_vr_stereo_config", "device",
                                       "The stereo configuration of a VR device (LoadVrStereoConfig)."),
    function<rl_unload_vr_stereo_config>("unload_vr_stereo_config", "config",
                                         "Does nothing: a configuration holds no resource (UnloadVrStereoConfig)."),
    function<on_window<rl_begin_vr_stereo_mode>>("begin_vr_stereo_mode", "config",
                                                 "Draws each eye with its own projection from here on (BeginVrStereoMode)."),
    function<on_window<rl_end_vr_stereo_mode>>("end_vr_stereo_mode", "", "Ends stereo drawing (EndVrStereoMode)."),
    context<on_window<rl_begin_vr_stereo_mode>, on_window<rl_end_vr_stereo_mode>>(
        "vr_stereo_mode", "config", "A with block between begin_vr_stereo_mode and end_vr_stereo_mode."),
};

bool vrs_exec(PyObject*) {
    vr_stereo_config_table.make = vrs_make;
    VrStereoConfigObject::table = &vr_stereo_config_table;
    if (!import_matrix() || !import_vr_device_info()) return false;
    define_value_type<VrStereoConfigObject>(
        vr_stereo_config_type, "pelkin.vr_stereo_config.vr_stereo_config.VrStereoConfig",
        "VrStereoConfig(projection=..., view_offset=..., "
        "left_lens_center=(0.0, 0.0), right_lens_center=(0.0, 0.0), left_screen_center=(0.0, 0.0), "
        "right_screen_center=(0.0, 0.0), scale=(0.0, 0.0), scale_in=(0.0, 0.0))\n--\n\n"
        "The stereo configuration of the VR simulator (raylib's VrStereoConfig): load_vr_stereo_config(device).");
    return ready_value_type<VrStereoConfigObject>(vr_stereo_config_type, "VrStereoConfig", {},
                                                  &vr_stereo_config_table);
}

const ModuleDef vrs_module = {
    .short_name = "vr_stereo_config",
    .full_name = "pelkin.vr_stereo_config.vr_stereo_config",
    .type_name = "pelkin.vr_stereo_config.vr_stereo_config.VrStereoConfig",
    .source_file = __FILE__,
    .builtins = {},
    .exec = vrs_exec,
    .functions = vrs_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_vr_stereo_config() { return pelkin::module_init(pelkin::vrs_module); }
