// ModelAnimation: one skeletal animation (a pose per keyframe) in raylib's ModelAnimation
// record, in CPU memory only. Shared by the module that defines the type and the model
// module that poses models with it.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct ModelAnimationTable {
    PyObject* (*new_)(ModelAnimation record);
};

struct ModelAnimationObject {
    PyObject_HEAD
    const ModelAnimationTable* vtab;
    ModelAnimation _raw;

    static inline PyTypeObject* type = nullptr;
    static inline const ModelAnimationTable* table = nullptr;
};

static_assert(sizeof(ModelAnimation) == 48);
static_assert(sizeof(ModelAnimationObject) == sizeof(PyObject) + 8 + 48);

inline bool import_model_animation() {
    return import_sibling<ModelAnimationObject, true>("pelkin.model_animation.model_animation", "ModelAnimation");
}

}  // namespace pelkin
