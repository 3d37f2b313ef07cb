// VrStereoConfig: raylib's VrStereoConfig record, the projections, view offsets and lens
// parameters of each eye for raylib's VR simulator. Shared by the module that defines the
// type and the modules that take it.
#pragma once
#include "_frame/value.hpp"
#include "matrix/matrix.hpp"

namespace pelkin {

struct VrStereoConfigTable {
    PyObject* (*make)(VrStereoConfig value);
};

struct VrStereoConfigObject {
    PyObject_HEAD
    const VrStereoConfigTable* vtab;
    VrStereoConfig data;

    using Record = VrStereoConfig;
    static inline PyTypeObject* type = nullptr;
    static inline const VrStereoConfigTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&VrStereoConfig::projection>("projection", "The projection of each eye (left, right)."),
        field<&VrStereoConfig::viewOffset>("view_offset", "The view offset of each eye (left, right)."),
        field<&VrStereoConfig::leftLensCenter>("left_lens_center", "The left lens centre, for the distortion shader."),
        field<&VrStereoConfig::rightLensCenter>("right_lens_center", "The right lens centre, for the distortion shader."),
        field<&VrStereoConfig::leftScreenCenter>("left_screen_center", "The left screen centre, for the distortion shader."),
        field<&VrStereoConfig::rightScreenCenter>("right_screen_center", "The right screen centre, for the distortion shader."),
        field<&VrStereoConfig::scale>("scale", "The distortion scale, for the distortion shader."),
        field<&VrStereoConfig::scaleIn>("scale_in", "The distortion scale in, for the distortion shader."),
    };
    static VrStereoConfig initial(PyTypeObject*) { return VrStereoConfig{}; }
};

// A VrStereoConfig parameter: a VrStereoConfig, or a sequence of its eight fields.
template <> struct RecordKind<VrStereoConfig> : ValueKind<VrStereoConfigObject> {};

}  // namespace pelkin
