// VrDeviceInfo: raylib's VrDeviceInfo record, the parameters of a head-mounted display for
// raylib's VR simulator. Shared by the module that defines the type and the modules that
// take it.
#pragma once
#include "_frame/value.hpp"

namespace pelkin {

struct VrDeviceInfoTable {
    PyObject* (*make)(VrDeviceInfo value);
};

struct VrDeviceInfoObject {
    PyObject_HEAD
    const VrDeviceInfoTable* vtab;
    VrDeviceInfo data;

    using Record = VrDeviceInfo;
    static inline PyTypeObject* type = nullptr;
    static inline const VrDeviceInfoTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&VrDeviceInfo::hResolution>("h_resolution", "Horizontal resolution in pixels."),
        field<&VrDeviceInfo::vResolution>("v_resolution", "Vertical resolution in pixels."),
        field<&VrDeviceInfo::hScreenSize>("h_screen_size", "Horizontal size of the screen in metres."),
        field<&VrDeviceInfo::vScreenSize>("v_screen_size", "Vertical size of the screen in metres."),
        field<&VrDeviceInfo::eyeToScreenDistance>("eye_to_screen_distance", "Distance from the eye to the screen in metres."),
        field<&VrDeviceInfo::lensSeparationDistance>("lens_separation_distance", "Distance between the lenses in metres."),
        field<&VrDeviceInfo::interpupillaryDistance>("interpupillary_distance", "Distance between the pupils in metres."),
        field<&VrDeviceInfo::lensDistortionValues>("lens_distortion_values", "The four lens distortion constants."),
        field<&VrDeviceInfo::chromaAbCorrection>("chroma_ab_correction", "The four chromatic aberration constants."),
    };
    static VrDeviceInfo initial(PyTypeObject*) { return VrDeviceInfo{}; }
};

// A VrDeviceInfo parameter: a VrDeviceInfo, or a sequence of its nine fields.
template <> struct RecordKind<VrDeviceInfo> : ValueKind<VrDeviceInfoObject> {};

inline bool import_vr_device_info() {
    return import_sibling<VrDeviceInfoObject, true>("pelkin.vr_device_info.vr_device_info", "VrDeviceInfo");
}

}  // namespace pelkin
