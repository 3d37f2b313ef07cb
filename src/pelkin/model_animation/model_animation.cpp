// ModelAnimation: one skeletal animation, a pose (a Transform per bone) per keyframe, in
// CPU memory. Each object owns its record's poses and frees them on unload() and at
// destruction; no GL object is involved, so any window (or none) will do.
#include "model_animation/model_animation.hpp"
#include "model_animation/gltf.hpp"
#include <cstring>

namespace pelkin {
namespace {

// Filled in by define_type and anim_exec, then readied and bound as ModelAnimation.
PyTypeObject animation_type{};
// The message tp_new_refused raises: objects come only from load(), which builds them through
// anim_new.
constexpr char animation_refused[] = "ModelAnimation() cannot be called: use ModelAnimation.load()";
// Its new_ slot is set in anim_exec and reached by other modules through
// ModelAnimationObject::table.
ModelAnimationTable animation_table{};

// Record helpers.

// UnloadModelAnimations frees an array of records; each object holds one record.
void release_once(ModelAnimationObject* self) {
    // Frees every keyframe pose, then the array, and resets the record to empty. A second call
    // (unload() then destruction, or one object listed twice) finds a null array and a count of 0
    // and frees nothing again.
    ModelAnimation& a = self->_raw;
    for (int i = 0; a.keyframePoses != nullptr && i < a.keyframeCount; ++i) MemFree(a.keyframePoses[i]);
    MemFree(a.keyframePoses);
    a = ModelAnimation{};
}

// Native slots.

PyObject* anim_new(ModelAnimation record) {
    ModelAnimationObject* self = make<ModelAnimationObject>();
    // When no object can be made the record is still owned here, so a temporary object releases
    // its poses before null is returned.
    if (self == nullptr) {
        ModelAnimationObject scratch{};
        scratch._raw = record;
        release_once(&scratch);
        return nullptr;
    }
    // From here the object owns the poses and frees them through release_once.
    self->_raw = record;
    return reinterpret_cast<PyObject*>(self);
}

void anim_dealloc_release(ModelAnimationObject* self) { release_once(self); }

// Python-visible methods.

PyObject* anim_load(const Path& file) {
    Ref result = steal(PyList_New(0));
    if (!result) return nullptr;
    const char* path = file.c_str();
    // A file raylib cannot read gives an empty list, not an error.
    if (!readable_by_raylib(path)) return result.release();
    // raylib's glTF loader crashes on some files (see pelkin/_gltf.py): those give no animations.
    if (is_gltf(path) && !gltf_accepts("animations_readable", file.encoded.get())) {
        // An exception means the check could not run; a plain refusal gives the empty list.
        if (PyErr_Occurred()) return nullptr;
        return result.release();
    }
    int count = 0;
    ModelAnimation* loaded = LoadModelAnimations(path, &count);
    bool ok = true;
    // Each record's ownership moves to its object in turn; after the first failure the remaining
    // records are released here instead. With 3 records and a failed second append, the first is
    // dropped with the list on the null return, the second with its Ref, and the third through the
    // scratch object.
    for (int i = 0; loaded != nullptr && i < count; ++i) {
        if (!ok) {
            ModelAnimationObject scratch{};
            scratch._raw = loaded[i];
            release_once(&scratch);
            continue;
        }
        Ref anim = steal(anim_new(loaded[i]));
        ok = anim && PyList_Append(result.get(), anim.get()) == 0;
    }
    // Only the array itself is freed: every record's poses have moved to an object or been
    // released above.
    MemFree(loaded);
    return ok ? result.release() : nullptr;
}

void anim_unload(ModelAnimationObject* self) { release_once(self); }

// UnloadModelAnimations(animations, count) for the list load() gave: every item is checked
// before any is released.
Status anim_unload_all(Object animations) {
    // Any sequence is accepted. Every item is checked before any is released, so [a, b, 5] raises
    // TypeError at index 2 with a and b untouched.
    Ref items = steal(PySequence_Fast(animations.obj, "animations must be a sequence of ModelAnimation"));
    if (!items) return Status::error;
    Py_ssize_t n = PySequence_Fast_GET_SIZE(items.get());
    PyObject** item = PySequence_Fast_ITEMS(items.get());
    for (Py_ssize_t i = 0; i < n; ++i)
        if (!is_instance<ModelAnimationObject>(item[i])) {
            PyErr_Format(PyExc_TypeError, "animations[%zd] must be a ModelAnimation, not %.200s", i,
                         Py_TYPE(item[i])->tp_name);
            return Status::error;
        }
    // Repeated items do no harm: release_once leaves an already released record empty.
    for (Py_ssize_t i = 0; i < n; ++i) release_once(reinterpret_cast<ModelAnimationObject*>(item[i]));
    return Status::ok;
}

// Properties.

bool anim_get_valid(ModelAnimationObject* self) {
    // A released record has a null array and a count of 0, so it reports invalid.
    return self->_raw.keyframePoses != nullptr && self->_raw.keyframeCount > 0;
}

PyObject* anim_get_name(ModelAnimationObject* self) {
    const char* name = self->_raw.name;
    // The name is a fixed-size array. strnlen stops at its end when no terminator falls inside it,
    // and bytes that are not UTF-8 are replaced rather than raising.
    return PyUnicode_DecodeUTF8(name, static_cast<Py_ssize_t>(strnlen(name, sizeof self->_raw.name)), "replace");
}

int anim_get_bone_count(ModelAnimationObject* self) { return self->_raw.boneCount; }
int anim_get_keyframe_count(ModelAnimationObject* self) { return self->_raw.keyframeCount; }

// The type object and its tables.

PyGetSetDef anim_properties[] = {
    property<anim_get_valid>("valid", "Whether the animation holds keyframes."),
    property<anim_get_name>("name", "The animation's name."),
    property<anim_get_bone_count>("bone_count", "The number of bones of each pose."),
    property<anim_get_keyframe_count>("keyframe_count", "The number of keyframes."),
    property<anim_get_keyframe_count>("frame_count", "The number of keyframes (the same as keyframe_count)."),
    {},
};

constexpr FunctionDef anim_methods[] = {
    static_method<anim_load>("load", "path", Doc{"The animations of a model file, as a list (LoadModelAnimations)."}),
    method<anim_unload>("unload", "", Doc{"Releases the animation's poses now (UnloadModelAnimations)."}),
};

constexpr FunctionDef anim_functions[] = {
    function<anim_unload_all>("unload_model_animations", "animations",
                              "Releases the poses of every animation of a list now (UnloadModelAnimations)."),
};

// Module initialisation.

bool anim_exec(PyObject*) {
    // The table is filled before define_type and binding publish it.
    animation_table.new_ = anim_new;
    ModelAnimationObject::table = &animation_table;
    define_type<ModelAnimationObject, anim_dealloc_release>(
        animation_type, "pelkin.model_animation.model_animation.ModelAnimation", 0);
    animation_type.tp_getset = anim_properties;
    animation_type.tp_new = tp_new_refused<animation_refused>;
    animation_type.tp_doc = "ModelAnimation()\n--\n\nA skeletal animation: a pose per keyframe.";
    // Each step runs only if the one before succeeded; any failure fails the module's execution.
    return ready_and_bind_type(animation_type, "ModelAnimation", &animation_table) &&
           install_pickle_refusal(animation_type, "ModelAnimation", "ModelAnimation objects cannot be pickled") &&
           install_methods(animation_type, "ModelAnimation", anim_methods);
}

const Builtin anim_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef anim_module = {
    .short_name = "model_animation",
    .full_name = "pelkin.model_animation.model_animation",
    .type_name = "pelkin.model_animation.model_animation.ModelAnimation",
    .source_file = __FILE__,
    .builtins = anim_builtins,
    .exec = anim_exec,
    .functions = anim_functions,
};

}  // namespace
}  // namespace pelkin

// Python's entry point for pelkin.model_animation.model_animation.
PyMODINIT_FUNC PyInit_model_animation() { return pelkin::module_init(pelkin::anim_module); }
